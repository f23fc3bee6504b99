// Text laid out with the packaged font: alignment against the anchor, line breaks, kerning-aware
// widths, and the queue that only fills while a window presents.

#include "engine/core/Application.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextRenderer.h"
#include "support/WorldFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace
{

using engine::Font;
using engine::TextAlign;
using engine::TextQuad;
using engine::TextRenderer;
using engine::TextStyle;

// The tests lay short strings out with the default font and judge them by the quads that come
// back, one for each visible character. Measure gives the advance width and line height that those
// quads are compared with, and y grows upward, so later lines have smaller values. Layout and
// Measure work without a window, while Draw fills the shared queue only when one presents. Where
// the font is missing, SetUp skips the tests built on this fixture.
class TextLayout : public testing_support::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        font = Font::Default();
        if (!font)
        {
            GTEST_SKIP() << "no DejaVu Sans at " << Font::DefaultFontPaths().front();
        }
    }

    // Starts inside out, so the first quad replaces all four values. With no quads, left stays
    // greater than right, which is why callers check the quad count first.
    struct Bounds
    {
        float left = 1e9f;
        float right = -1e9f;
        float bottom = 1e9f;
        float top = -1e9f;
    };
    static Bounds BoundsOf(const std::vector<TextQuad>& quads)
    {
        Bounds bounds;
        for (const TextQuad& quad : quads)
        {
            bounds.left = std::min(bounds.left, quad.min.x);
            bounds.right = std::max(bounds.right, quad.max.x);
            bounds.bottom = std::min(bounds.bottom, quad.min.y);
            bounds.top = std::max(bounds.top, quad.max.y);
        }
        return bounds;
    }

    const Font* font = nullptr;
};

struct AlignCase
{
    TextAlign align;
    float anchorToLeft; // share of the width between the left edge and the anchor
};

// GoogleTest finds this by the argument's type and uses it to describe a failing case; without it
// the struct would be printed as raw bytes.
void PrintTo(const AlignCase& c, std::ostream* out)
{
    *out << "anchored at " << c.anchorToLeft << " of the width";
}

class TextAlignment : public TextLayout, public testing::WithParamInterface<AlignCase>
{
};

TEST_P(TextAlignment, TheLineSitsOnTheAnchorByItsAlignment)
{
    TextStyle style{.size = 40.0f, .align = GetParam().align};
    std::vector<TextQuad> quads;
    TextRenderer::Layout(*font, "Squad", {300.0f, 500.0f}, style, quads);
    ASSERT_EQ(quads.size(), 5u);
    float width = TextRenderer::Measure(*font, "Squad", style).x;
    Bounds bounds = BoundsOf(quads);
    // Glyph ink starts a pixel or two inside the pen's box.
    EXPECT_NEAR(bounds.left, 300.0f - width * GetParam().anchorToLeft, 4.0f);
    EXPECT_LE(bounds.top, 500.0f);
    // The ink must begin in the upper half of the 40-unit line, between 480 and 500, so the text
    // hangs below its anchor and does not stand on it.
    EXPECT_GT(bounds.top, 500.0f - 40.0f * 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignment,
                         testing::Values(AlignCase{TextAlign::Left, 0.0f}, AlignCase{TextAlign::Center, 0.5f},
                                         AlignCase{TextAlign::Right, 1.0f}));

TEST_F(TextLayout, SizeScalesTheTextAndLinesBreakDownwardAtNewlines)
{
    TextStyle small{.size = 20.0f};
    TextStyle large{.size = 60.0f};
    EXPECT_NEAR(TextRenderer::Measure(*font, "Horde", large).x,
                3.0f * TextRenderer::Measure(*font, "Horde", small).x, 0.5f);

    engine::Vector2 one = TextRenderer::Measure(*font, "Road", large);
    engine::Vector2 two = TextRenderer::Measure(*font, "Road\nSquad", large);
    EXPECT_FLOAT_EQ(two.y, 2.0f * one.y);
    // The block is as wide as its widest line, here "Squad", which is wider than "Road".
    EXPECT_GT(two.x, one.x);

    std::vector<TextQuad> quads;
    // The same letter on both lines cancels out the glyph's own offsets, leaving just the line
    // step in y and the pen's return to the starting x.
    TextRenderer::Layout(*font, "A\nA", {0.0f, 400.0f}, large, quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].min.y - quads[1].min.y, one.y);
    EXPECT_FLOAT_EQ(quads[0].min.x, quads[1].min.x);
}

TEST_F(TextLayout, SpacesMakeNoQuadsAndUnknownOrBrokenCharactersDrawAsQuestionMarks)
{
    TextStyle style{.size = 32.0f};
    std::vector<TextQuad> spaced;
    TextRenderer::Layout(*font, "a b", {0, 100}, style, spaced);
    EXPECT_EQ(spaced.size(), 2u);

    std::vector<TextQuad> unknown;
    std::vector<TextQuad> question;
    // Three bytes that form one character must give one question mark, not three. Equal uvMin
    // values mean that both quads show the same picture in the font atlas.
    TextRenderer::Layout(*font, "\xe2\x98\x83", {0, 100}, style, unknown); // a snowman, not in the atlas
    TextRenderer::Layout(*font, "?", {0, 100}, style, question);
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].uvMin, question[0].uvMin);

    std::vector<TextQuad> broken;
    // The first byte promises a second that never comes, so decoding has to stop at the end of the
    // string and still produce one quad.
    TextRenderer::Layout(*font, "\xc3", {0, 100}, style, broken); // a cut-off two-byte character
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].uvMin, question[0].uvMin);

    std::vector<TextQuad> accented;
    TextRenderer::Layout(*font, "\xc3\xa9", {0, 100}, style, accented); // é is in the atlas
    ASSERT_EQ(accented.size(), 1u);
    EXPECT_NE(accented[0].uvMin, question[0].uvMin);

    // Spaced as the '?' it shows: the font kerns the real opening quote against these letters.
    for (auto [withQuote, withQuestion] : {std::pair{"L\u201c", "L?"}, std::pair{"\u201cA", "?A"}})
    {
        std::vector<TextQuad> quoted;
        std::vector<TextQuad> asked;
        TextRenderer::Layout(*font, withQuote, {0, 100}, style, quoted);
        TextRenderer::Layout(*font, withQuestion, {0, 100}, style, asked);
        ASSERT_EQ(quoted.size(), 2u) << withQuestion;
        ASSERT_EQ(asked.size(), 2u) << withQuestion;
        EXPECT_EQ(quoted[1].min, asked[1].min) << withQuestion;
        EXPECT_EQ(TextRenderer::Measure(*font, withQuote, style).x,
                  TextRenderer::Measure(*font, withQuestion, style).x)
            << withQuestion;
    }
}

TEST_F(TextLayout, TheQueueFillsOnlyWhileAWindowPresentsAndEmptiesAsTheNextFrameBegins)
{
    TextRenderer::Draw("hidden", {0, 100}, {});
    EXPECT_TRUE(TextRenderer::Queued().empty());

    engine::Application::SetPresenting(true);
    TextRenderer::Draw("shown", {0, 100}, {});
    // The queue holds quads, not strings: five letters give five entries.
    EXPECT_EQ(TextRenderer::Queued().size(), 5u);
    RunFrames(1);
    EXPECT_TRUE(TextRenderer::Queued().empty());
}

// Uses no fixture, so it runs even where the default font is not installed.
TEST(Font, AFileThatIsNotAFontIsRefusedWithAReason)
{
    Font font;
    std::string problem;
    // Thirteen bytes of plain text. The load returns false and puts the reason in problem, which
    // the second call then replaces with one that names the path.
    EXPECT_FALSE(
        font.LoadFromMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, problem));
    EXPECT_NE(problem.find("not a TrueType font"), std::string::npos);
    EXPECT_FALSE(font.Load("/nonexistent/font.ttf", problem));
    EXPECT_NE(problem.find("/nonexistent/font.ttf"), std::string::npos);
}

} // namespace
