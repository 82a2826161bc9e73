// The icon tool's key-colour transparency: a block's alpha is its share of model pixels.
#include <gtest/gtest.h>

#include "iconrender/IconFraming.h"

TEST(IconFraming, KeyColourBecomesTransparentWhenAveragedDown) {
    const uint8_t key[3] = {255, 0, 255};
    IconRender::Picture p{
        2, 2, {255, 0, 255, 255, 10, 20, 30, 255, 255, 0, 255, 255, 30, 40, 50, 255}};
    const IconRender::Picture out = IconRender::DownsampleKeyed(p, 2, key);
    ASSERT_EQ(out.width, 1);
    EXPECT_EQ(out.rgba[0], 20);
    EXPECT_EQ(out.rgba[1], 30);
    EXPECT_EQ(out.rgba[2], 40);
    EXPECT_EQ(out.rgba[3], 127);  // two of four
    const IconRender::Picture empty =
        IconRender::DownsampleKeyed(IconRender::Crop(p, 0, 0, 1, 1), 1, key);
    EXPECT_EQ(empty.rgba[3], 0);
}
