#pragma once

namespace framework {

// Registers the localized widgets' component types with the scene files.
void RegisterLocalizationComponents();

}  // namespace framework
