// Localized texts with a count: the text of `key` in the current language with every "[count]"
// replaced by `count` in decimal. A missing key gives the key itself (and one warning).
#pragma once

#include <string>
#include <string_view>

std::string localizedCount(std::string_view key, int count);
// The same into `out`, reusing its memory: a label refreshed every frame allocates nothing.
void localizedCount(std::string_view key, int count, std::string& out);
