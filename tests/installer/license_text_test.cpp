// The license agreement as the program keeps it: seven string resources in order, each a
// section that starts with a tab, every line ended by CR LF as the multi-line edit wants.
#include "installer/license_text.h"

#include <gtest/gtest.h>

#include "installer/setup_resources.h"
#include "platform/drawing/gdi.h"

namespace {

std::string StringResource(int id) {
    for (const plat::ResourceEntry& e : SetupResources()) {
        if (e.type.name == nullptr && e.type.id == plat::RT_STRING && e.name.id == id)
            return std::string(static_cast<const char*>(e.data), e.size);
    }
    return "<missing>";
}

TEST(LicenseTextTest, SevenSectionsEachStartingWithATabAndEndingItsLines) {
    for (int id = 1; id <= 7; ++id) {
        SCOPED_TRACE("string " + std::to_string(id));
        const std::string text = StringResource(id);
        ASSERT_NE(text, "<missing>");
        EXPECT_EQ(text.front(), '\t');
        // The next section starts on a line of its own.
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "at " << i;
            }
            if (text[i] == '\r') {
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "at " << i;
            }
        }
    }
    EXPECT_EQ(StringResource(8), "<missing>");
    // The introduction names both parties.
    EXPECT_NE(StringResource(1).find("Quillmoor Games"), std::string::npos);
    EXPECT_NE(StringResource(1).find("you"), std::string::npos);
}

TEST(LicenseTextTest, TheIconIsThirtyTwoPixelsSquare) {
    plat::Hinstance instance = plat::CreateInstance(SetupResources());
    plat::Hicon icon = plat::LoadIcon(instance, 129);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(plat::GetIconSize(icon, &width, &height));
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
}

}  // namespace
