#pragma once

#include <QList>

#include <utility>

namespace velmora {

class ConfigurationController;

// Views of the settings screen for the self-test and the screenshot tour: a household filled
// in memory (no server), then one section each.
using SettingsVariant = std::pair<const char*, void (*)(ConfigurationController&)>;
const QList<SettingsVariant>& settingsVariants();

} // namespace velmora
