#pragma once

namespace game {

// Puts the catalog's purchase (BuyItem) into the sprite buttons' action table, and has its tour
// follow every press.
void RegisterCatalogButtons();

}  // namespace game
