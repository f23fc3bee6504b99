/*
 * Checks that an address is an http or https link and hands it to a replaceable opener function.
 * Open logs a refusal or an opener's failure and returns false for both.
 */
#include "engine/platform/Links.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>

namespace engine
{

namespace
{
bool OpenWithSdl(const std::string& url, std::string& problem)
{
    if (SDL_OpenURL(url.c_str()) != 0)
    {
        problem = SDL_GetError();
        return false;
    }
    return true;
}

Links::Opener& CurrentOpener()
{
    // Handed out by reference so that SetOpener can assign through it; the choice then holds for
    // the whole process.
    static Links::Opener opener = &OpenWithSdl;
    return opener;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The length check comes first because std::equal reads prefix.size() characters from text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) {
                          // std::tolower is undefined for negative values, which a plain char can
                          // hold, hence the casts.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}
} // namespace

bool Links::IsWebLink(std::string_view url)
{
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
    {
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size())
        {
            return true;
        }
    }
    return false;
}

bool Links::Open(std::string_view url)
{
    if (!IsWebLink(url))
    {
        Log::Warning("links", "refused to open \"{}\": only http and https links are opened", url);
        return false;
    }
    std::string problem;
    if (!CurrentOpener()(std::string(url), problem))
    {
        Log::Warning("links", "cannot open {}: {}", url, problem);
        return false;
    }
    return true;
}

void Links::SetOpener(Opener opener)
{
    CurrentOpener() = opener ? opener : &OpenWithSdl;
}

} // namespace engine
