// Pictures handed over as PNG bytes (the form image of the view).
#include "printing/Page.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using printing::Picture;

TEST(Picture, FromPngKeepsSizeAndPixels)
{
    // Three by two, so a swapped width and height would show, with one odd pixel in the last
    // corner to catch a wrong row or column order.
    QImage image(3, 2, QImage::Format_RGBA8888);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(2, 1, QColor(200, 100, 50, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));

    const Picture pic = Picture::FromPng(
        std::span(reinterpret_cast<const std::uint8_t *>(png.constData()), std::size_t(png.size())), 12);
    // Pixels lie row by row, four bytes each with no padding: x 2, y 1 starts at byte (1 * 3 + 2)
    // * 4 = 20, red first and alpha at 23.
    ASSERT_FALSE(pic.Empty());
    EXPECT_EQ(pic.Width(), 3);
    EXPECT_EQ(pic.Height(), 2);
    EXPECT_DOUBLE_EQ(pic.TwipsPerPixel(), 12);
    const std::size_t last = (1 * 3 + 2) * 4;
    EXPECT_EQ(pic.Rgba().at(0), 10);
    EXPECT_EQ(pic.Rgba().at(last), 200);
    EXPECT_EQ(pic.Rgba().at(last + 1), 100);
    EXPECT_EQ(pic.Rgba().at(last + 3), 255);
}

TEST(Picture, WhatIsNotAPictureIsEmpty)
{
    // Four bytes are too few even for the eight-byte PNG signature. Below, 2 x 2 pixels need 16
    // bytes, so 15 is one short, while 0 x 5 needs none and is empty by its width alone.
    const std::uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_TRUE(Picture::FromPng(junk).Empty());
    EXPECT_TRUE(Picture::FromRgba(2, 2, std::vector<std::uint8_t>(15)).Empty()); // short buffer
    EXPECT_TRUE(Picture::FromRgba(0, 5, {}).Empty());
}
