// Installing an add-on: copy its packaged file into the private data folder and hand the copy to
// the game through the content opener. Buttons call the three entry points; each press starts
// an independent copy sequence that belongs to this component.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.hpp"

namespace app {

class down : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "down";
  std::string_view class_name() const override { return kClassName; }

  // The copy sequence of the current add-on (SelectMod.MOD 1..4); any other value does nothing.
  void OpenFile1();
  // Add-on 2 and add-on 3, whatever the selection.
  void OpenFile2();
  void OpenFile3();

 private:
  engine::Sequence BeginDownloadingContent1();
  engine::Sequence BeginDownloadingContent2();
  engine::Sequence BeginDownloadingContent3();
  engine::Sequence BeginDownloadingContent4();
  // The one copy sequence behind the four: add-on n's packaged file.
  engine::Sequence BeginDownloadingContent(int n);
  void LoadContent(const std::string& path);
};

}  // namespace app
