// The PNG check of the gallery stand-in.
#include "sdk/gallery/png_check.hpp"

#include "engine/png/png.hpp"

namespace sdk {

engine::Result<void> check_png_image(std::span<const std::byte> bytes) {
  TRY(engine::png::decode_png(bytes));
  return {};
}

}  // namespace sdk
