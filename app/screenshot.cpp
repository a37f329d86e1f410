/*
 * Turns a time and a file name into a checked request, copies the drawn frame out of OpenGL, and
 * writes it out as a PNG. The Image that ReadBackBuffer fills is what WritePng encodes, so the
 * copy must be taken while the frame is still in the back buffer. Failures come back as cv::Error
 * for the caller to report; nothing is printed here.
 */
#include "app/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "app/output_file.h"
#include "platform/core/printable.h"

// The number must use up the whole text: "1.5s" stops at the s and is refused. from_chars also
// accepts "inf" and "nan", hence the isfinite test.
cv::Result<ScreenshotRequest> ParseScreenshotRequest(std::string_view seconds, std::string_view file) {
    double t = 0.0;
    const auto [end, ec] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), t);
    if (ec != std::errc() || end != seconds.data() + seconds.size() || !std::isfinite(t) || t < 0.0) {
        return cv::Error{"--screenshot-at needs a time of 0 seconds or more, not '" + std::string(seconds) +
                         "'"};
    }
    if (file.empty()) return cv::Error{"--screenshot-at needs a file name after the time"};
    // Only PNG is written: another ending would be a file named for what it is not.
    std::string ending = std::filesystem::path(file).extension().string();
    // Only this copy is lowered, so "A.PNG" passes and the file keeps its spelling.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending != ".png") {
        return cv::Error{"--screenshot-at writes PNG files: the name must end in .png, not '" +
                         cv::printable(file, 64) + "'"};
    }
    return ScreenshotRequest{t, std::filesystem::path(file)};
}

Image ReadBackBuffer(int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
#ifndef CV_RENDER_GLES
    glReadBuffer(GL_BACK);
#endif
    // With a larger alignment GL may pad each row: at 8, a 3 pixel row of 12 bytes would take 16
    // and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's rows start at the bottom; files start at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in. With 5 rows, 0 and 4 then 1 and 3 change places, and row 2
    // stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = image.rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = image.rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    // The window is opaque whatever the passes left in alpha.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

// The empty Image that ReadBackBuffer gives for a size of zero or less is refused here.
cv::Status WritePng(const Image& image, const std::filesystem::path& file) {
    if (image.width <= 0 || image.height <= 0) return cv::Error{"no picture to write to " + file.string()};
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // Encoded in memory and written by us: stb's own file writer does not look at fwrite or fclose.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4))
        return cv::Error{"cannot encode the screenshot " + file.string()};
    const cv::Status written = WriteWholeFile(file, png);
    if (!written) return cv::Error{"the screenshot was not written: " + written.error()};
    return {};
}
