#pragma once

#include <memory>

#include "platform/services/local_mediation.h"

// The mediation stand-in's ads as the game draws them: a banner bar and full-screen cards, each
// marked as an advertisement, with a big close button. A tap on an ad's body does nothing; its
// "learn more" asks a grown-up through the parental gate first.
namespace app {

void InstallAdCards(const std::shared_ptr<platform::LocalMediation>& mediation);

// Taps that landed on the drawn banner since start (the bot's figure).
int BannerTaps();

}  // namespace app
