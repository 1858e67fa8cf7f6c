#include "contentc/Project.h"
#include "contentc/products/ProductCompiler.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

using namespace contentc;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

/// A shelf of one line, shown and described by the game's own templates and kit.
class ProductTest : public testing::Test {
protected:
    ProductTest()
    {
        m_folder.run(fmt::format("cp -r '{0}/kit' . && mkdir products && cp '{0}/products/0-display.vlv' products",
                                 VALUVIO_CONTENT_FOLDER));
    }

    void plan(std::string_view item)
    {
        m_folder.write("products/1-shelf.vlv", fmt::format("shelf grocery 1001\n    {}\n", item));
        Project project(m_folder.path());
        planProducts(project);
    }

    TemporaryFolder m_folder;
};

TEST_F(ProductTest, AnEmptyTextStopsTheBuildAtItsLine)
{
    EXPECT_NO_THROW(plan(R"(item 3.49 bag bread "Hearthwick" "loaf" "sliced ... thick" "Pain" "tranché ... épais")"));
    const char* const items[] = {
        R"(item 3.49 bag bread "" "loaf" "sliced" "Pain" "tranché")",
        R"(item 3.49 bag bread "Hearthwick" "" "sliced" "Pain" "tranché")",
        R"(item 3.49 bag bread "Hearthwick" "loaf" "" "Pain" "tranché")",
        R"(item 3.49 bag bread "Hearthwick" "loaf" "sliced" "" "tranché")",
        R"(item 3.49 bag bread "Hearthwick" "loaf" "sliced" "Pain" "")",
        R"(item 3.49 bag bread "Hearthwick" "loaf" "sliced" "" "")",
    };
    for (const char* item : items) {
        EXPECT_THAT([&] { plan(item); }, ThrowsMessage<SourceError>(HasSubstr("1-shelf.vlv:2: note: called from here")))
            << item;
        EXPECT_THAT([&] { plan(item); }, ThrowsMessage<SourceError>(HasSubstr("has a gap"))) << item;
    }
}

TEST_F(ProductTest, APriceIsInDollarsAndCentsAboveZero)
{
    const std::pair<const char*, const char*> cases[] = {
        {"3", ""},
        {"3.4", ""},
        {"16890", ""},
        {"3.499", "'3.499' is not in dollars and cents"},
        {"3,49", "'3,49' is not a number"},
        {"0", "a price is above 0"},
        {"-3.49", "a price is above 0"},
    };
    for (const auto& [price, report] : cases) {
        const std::string item =
            fmt::format(R"(item {} bag bread "Hearthwick" "loaf" "sliced" "Pain" "tranché")", price);
        if (*report)
            EXPECT_THAT([&] { plan(item); }, ThrowsMessage<SourceError>(HasSubstr(report))) << price;
        else
            EXPECT_NO_THROW(plan(item)) << price;
    }
}

} // namespace
