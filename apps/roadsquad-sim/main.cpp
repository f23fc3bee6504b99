// roadsquad-sim: the headless battle simulator. Battles arrive with the combat build; until then it
// only knows its usage.

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h")
        {
            std::puts("usage: roadsquad-sim [--help]\n\nRuns battles headless and prints one JSON object per battle.");
            return 0;
        }
        std::fprintf(stderr, "roadsquad-sim: unknown option \"%.*s\" (see roadsquad-sim --help)\n",
                     static_cast<int>(flag.size()), flag.data());
        return 2;
    }
    std::fputs("roadsquad-sim: this build has no battles to simulate yet\n", stderr);
    return 2;
}
