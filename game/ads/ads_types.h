// Registers the advertising and consent components (ad manager, mediation managers, region
// lookup, consent popup, ad buttons).
#pragma once

void registerAdsTypes();
