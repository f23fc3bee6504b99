/*
 * Turns the text of a script into a list of actions, or into the first problem and its line
 * number. LoadScript reads the whole file and passes it to ReadScript, which cuts it into lines,
 * has Tokenize split each one, checks the time and then lets the verb decide how the other tokens
 * are read. The result is all or nothing: one bad line drops the actions gathered before it.
 * ScriptRunner relies on what is checked here, such as times in order and drags that last longer
 * than zero.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace roadsquad
{

namespace
{
struct Token
{
    std::string text;
    // Written in double quotes: always a name, never a number.
    bool quoted = false;
};

// Splits one line into blank-separated tokens; false with a problem on an unterminated quote.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& problem)
{
    std::size_t i = 0;
    while (i < line.size())
    {
        char c = line[i];
        // Carriage returns count as blanks, so files with Windows line endings read the same.
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++i;
            continue;
        }
        if (c == '#')
        {
            break;
        }
        Token token;
        if (c == '"')
        {
            // There is no escape character: the next double quote ends the name, so a name cannot
            // contain one. An empty pair of quotes still yields a token, which the callers must
            // check for.
            std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos)
            {
                problem = "unterminated quote";
                return false;
            }
            token.text = std::string(line.substr(i + 1, end - i - 1));
            token.quoted = true;
            i = end + 1;
        }
        else
        {
            std::size_t end = i;
            // A quote or # also ends a bare word, with no blank needed: tap"Play" gives the two
            // tokens tap and Play, and 1.5#note gives just 1.5.
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
                   line[end] != '#' && line[end] != '"')
            {
                ++end;
            }
            token.text = std::string(line.substr(i, end - i));
            i = end;
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// Accepts a token only if the whole of it is one finite number. A quoted "5" is refused, and so is
// a bare 5s, because parsing stops before its end.
bool ParseNumber(const Token& token, double& out)
{
    if (token.quoted || token.text.empty())
    {
        return false;
    }
    const char* end = token.text.data() + token.text.size();
    auto [ptr, error] = std::from_chars(token.text.data(), end, out);
    // from_chars also reads words such as inf and nan, so the finite check is needed to keep them
    // out of the later comparisons.
    return error == std::errc() && ptr == end && std::isfinite(out);
}

// A pixel coordinate or a duration: a finite number, 0 or more.
bool ParseNonNegative(const Token& token, double& out)
{
    return ParseNumber(token, out) && out >= 0.0;
}

// A pixel coordinate: also small enough for the float it is kept in (a larger one would be infinite).
bool ParseCoordinate(const Token& token, double& out)
{
    return ParseNonNegative(token, out) && out <= static_cast<double>(std::numeric_limits<float>::max());
}
} // namespace

ScriptReadResult ReadScript(std::string_view text)
{
    ScriptReadResult result;
    int lineNumber = 0;
    double previous = 0.0;
    // Clears the actions so that a failed result never carries a partial script. It reads
    // lineNumber by reference, so the error gets the line being read at the time of the call.
    auto fail = [&](std::string problem)
    {
        result.actions.clear();
        result.error = std::move(problem);
        result.errorLine = lineNumber;
        return result;
    };
    std::size_t start = 0;
    // Uses <= so that empty text still makes one pass over an empty line. The same happens after a
    // final newline; such a line has no tokens and is skipped. A script with no actions at all is
    // therefore a valid result.
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
        {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before any check or skip, so blank and comment lines keep the numbers in step
        // with the file.
        ++lineNumber;

        std::vector<Token> tokens;
        std::string problem;
        if (!Tokenize(line, tokens, problem))
        {
            return fail(problem);
        }
        if (tokens.empty())
        {
            continue;
        }
        ScriptAction action;
        action.line = lineNumber;
        if (!ParseNumber(tokens[0], action.seconds))
        {
            return fail("\"" + tokens[0].text + "\" is not a time in seconds");
        }
        if (action.seconds < 0.0)
        {
            return fail("the time " + tokens[0].text + " is negative");
        }
        // Equal times are allowed, and those actions keep the order of their lines: 1.0 then 1.0
        // passes, 1.0 then 0.9 fails.
        if (action.seconds < previous)
        {
            return fail("the time " + tokens[0].text + " is earlier than the line before");
        }
        previous = action.seconds;
        if (tokens.size() < 2)
        {
            return fail("an action must follow the time");
        }
        const std::string& verb = tokens[1].text;
        std::size_t arguments = tokens.size() - 2;
        // Reads one coordinate into a float and, on failure, leaves the message in problem for the
        // caller to pass to fail. It does not check the index, so the number of arguments must be
        // verified first. Index 2 is the first argument, after the time and the verb.
        auto number = [&](std::size_t index, float& out, const char* what) -> bool
        {
            double value = 0.0;
            if (!ParseCoordinate(tokens[index], value))
            {
                problem =
                    verb + ": " + what + " must be a number, 0 or more, not \"" + tokens[index].text + "\"";
                return false;
            }
            out = static_cast<float>(value);
            return true;
        };
        // Actions must be bare words: "tap" in quotes is refused even though its text matches.
        if (tokens[1].quoted)
        {
            return fail("unknown action \"" + verb + "\"");
        }
        if (verb == "tap")
        {
            // The argument count alone tells the two forms apart: one is a name, even if it looks
            // like a number, and two are coordinates. A name with a blank must be quoted, or it
            // would be read as X and Y.
            if (arguments == 1)
            {
                action.kind = ScriptActionKind::TapNamed;
                action.name = tokens[2].text;
                if (action.name.empty())
                {
                    return fail("tap: the element's name is empty");
                }
            }
            else if (arguments == 2)
            {
                action.kind = ScriptActionKind::TapAt;
                if (!number(2, action.x, "X") || !number(3, action.y, "Y"))
                {
                    return fail(problem);
                }
            }
            else
            {
                return fail("tap takes X Y or NAME, not " + std::to_string(arguments) + " arguments");
            }
        }
        else if (verb == "drag")
        {
            if (arguments != 5)
            {
                return fail("drag takes X1 Y1 X2 Y2 SECONDS, not " + std::to_string(arguments) +
                            " arguments");
            }
            action.kind = ScriptActionKind::Drag;
            if (!number(2, action.x, "X1") || !number(3, action.y, "Y1") || !number(4, action.toX, "X2") ||
                !number(5, action.toY, "Y2"))
            {
                return fail(problem);
            }
            if (!ParseNonNegative(tokens[6], action.duration))
            {
                return fail("drag: SECONDS must be a number above 0, not \"" + tokens[6].text + "\"");
            }
            // Zero passes the parse above but is refused here, because the runner divides the
            // elapsed time by this duration.
            if (action.duration <= 0.0)
            {
                return fail("drag: SECONDS must be a number above 0, not " + tokens[6].text);
            }
        }
        else if (verb == "key")
        {
            if (arguments != 1)
            {
                return fail("key takes one key (back or f1), not " + std::to_string(arguments) +
                            " arguments");
            }
            // Key names, like actions, must be unquoted and match in lower case.
            if (tokens[2].quoted || (tokens[2].text != "back" && tokens[2].text != "f1"))
            {
                return fail("key: unknown key \"" + tokens[2].text + "\" (back or f1)");
            }
            action.kind = tokens[2].text == "back" ? ScriptActionKind::KeyBack : ScriptActionKind::KeyF1;
        }
        else if (verb == "screenshot")
        {
            if (arguments != 1 || tokens[2].text.empty())
            {
                return fail("screenshot takes one file to write, not " + std::to_string(arguments) +
                            " arguments");
            }
            action.kind = ScriptActionKind::Screenshot;
            action.name = tokens[2].text;
        }
        else if (verb == "dump" || verb == "quit")
        {
            if (arguments != 0)
            {
                return fail(verb + " takes no arguments, not " + std::to_string(arguments));
            }
            action.kind = verb == "dump" ? ScriptActionKind::Dump : ScriptActionKind::Quit;
        }
        else
        {
            return fail("unknown action \"" + verb + "\"");
        }
        result.actions.push_back(std::move(action));
    }
    return result;
}

bool LoadScript(const std::string& path, std::vector<ScriptAction>& actions, std::string& problem)
{
    std::ifstream file(path, std::ios::binary);
    // On some platforms a directory can be opened as a stream, so it is ruled out explicitly.
    if (!file || std::filesystem::is_directory(path))
    {
        problem = path + ": the script cannot be read";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (file.bad())
    {
        problem = path + ": the script cannot be read";
        return false;
    }
    ScriptReadResult read = ReadScript(text.str());
    if (!read.Ok())
    {
        // Gives the form FILE:LINE: problem, for example run.txt:3: an action must follow the
        // time.
        problem = path + ":" + std::to_string(read.errorLine) + ": " + read.error;
        return false;
    }
    // Assigned only on success; on every failure path the caller's list stays as it was.
    actions = std::move(read.actions);
    return true;
}

} // namespace roadsquad
