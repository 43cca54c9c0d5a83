#include "emblems.h"

#include <gtest/gtest.h>

namespace harrowgate {
namespace {

// What a start shows comes from the build; it must be what the drawing gives today.
TEST(Emblems, TheBuiltOnesAreTheDrawnOnes) {
    for (const auto& [emblem, size] : kBuiltEmblems) {
        const QImage built = EmblemImage(emblem, size);
        EXPECT_EQ(built.size(), QSize(size, size));
        EXPECT_EQ(built, DrawEmblem(emblem, size).convertToFormat(built.format()))
            << static_cast<int>(emblem) << " at " << size;
    }
    // Any other size is drawn.
    EXPECT_EQ(EmblemImage(Emblem::Quellar, 20), DrawQuellarEmblem(20));
    EXPECT_EQ(QuellarEmblem(36), DrawQuellarEmblem(36));
    EXPECT_EQ(BrisvaneEmblem(48), DrawBrisvaneEmblem(48));
}

}  // namespace
}  // namespace harrowgate
