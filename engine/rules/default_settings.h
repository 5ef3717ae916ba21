// The default settings document that the build ships as cfg.xml.
#pragma once

#include "trimlet_export.h"

namespace HTML {

// The text of the shipped cfg.xml, for hosts that find no settings
// document; load it with Trimcore::loadDefaults().
TRIMLET_API const char* defaultSettingsXml();

}  // namespace HTML
