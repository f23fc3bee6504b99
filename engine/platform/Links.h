#pragma once
// Links: opens a web page in the system browser (SDL's URL opener). Only http and https links are
// opened; anything else is refused with a log line, so a bad setting cannot start a program.

#include <string>
#include <string_view>

namespace engine
{

class Links
{
public:
    // What opens an accepted link; false with a reason when it could not.
    using Opener = bool (*)(const std::string& url, std::string& problem);

    // "http://..." or "https://..." (the scheme in any case) with something after it.
    static bool IsWebLink(std::string_view url);
    // Opens `url` when it is a web link; false (one log line) when refused or the opener failed.
    static bool Open(std::string_view url);

    // Replaces the opener for this process (tests record links instead of starting a browser);
    // nullptr puts SDL's back.
    static void SetOpener(Opener opener);
};

} // namespace engine
