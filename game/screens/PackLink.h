// Web links that are settings of the content pack (the official account, the terms of use, the
// privacy policy): the first line of a pack file such as "terms_of_use.txt" (found through the
// resource search paths, e.g. in data/). A pack without that file links to its own page (say
// "terms_of_use.html") as a file: link, res/<page> under the content root when the page is
// missing too.
#pragma once

#include <string>

std::string packLink(const std::string& settingFile, const std::string& defaultPage);
