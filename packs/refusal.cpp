// English wording of the refusals; the desktop sheets carry the other languages.
#include "packs/refusal.hpp"

namespace packs {

// Turns a refusal into one English line. Refusal::message puts the file's name before reason_text,
// which picks the sentence and appends the detail in brackets after shown_detail has flattened and
// shortened it. DuplicatePack with the detail "Knight" in "a.mcaddon" gives "a.mcaddon: it holds
// the same pack twice (Knight)".
std::string shown_detail(const std::string& detail) {
  std::string out;
  std::size_t i = 0;
  for (; i < detail.size() && out.size() < kMaxDetailBytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(detail[i]);
    out += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
  }
  // Bytes are left over, so the text was cut, perhaps inside a UTF-8 character. After 399 letters
  // and the first byte of a two-byte é, that lead byte is dropped and the dots follow the letters.
  if (i < detail.size()) {
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) {
      out.pop_back();  // the continuation bytes of a character cut in two
    }
    // The lead byte goes with its continuation bytes, so a multi-byte character that ends exactly
    // at the cut is dropped as well.
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) {
      out.pop_back();
    }
    out += "...";
  }
  return out;
}

std::string reason_text(Reason reason, const std::string& detail) {
  // An empty detail adds nothing, not even empty brackets.
  const std::string d = detail.empty() ? std::string() : " (" + shown_detail(detail) + ")";
  // There is no default case, so a compiler that checks enum switches can point out a new Reason
  // without wording; the return after the switch serves values outside the enumeration.
  switch (reason) {
    case Reason::NotAnArchive:
      return "this is not an add-on: it is not a zip archive" + d;
    case Reason::Damaged:
      return "the file is damaged or incomplete" + d;
    case Reason::NoManifest:
      return "there is no manifest.json in it, so the game would not know what it is" + d;
    case Reason::BadManifest:
      return "its manifest.json has an error" + d;
    case Reason::BadUuid:
      return "its manifest.json lacks a valid UUID" + d;
    case Reason::BadContent:
      return "a file the game reads from it has an error" + d;
    case Reason::UnknownModule:
      return "it holds a kind of content the game does not know" + d;
    case Reason::UnsafeName:
      return "it tries to put files outside its own folder" + d;
    case Reason::BadName:
      return "it holds a file whose name no folder can hold" + d;
    case Reason::Link:
      return "it contains a link to another place, which an add-on never needs" + d;
    case Reason::TooManyEntries:
      return "it holds far too many files" + d;
    case Reason::TooLarge:
      return "it would unpack to far more than its own size" + d;
    case Reason::Unsupported:
      return "it holds something this app cannot install" + d;
    case Reason::BadDependency:
      return "one of its packs needs another pack that is missing" + d;
    case Reason::DuplicatePack:
      return "it holds the same pack twice" + d;
    case Reason::OlderVersion:
      return "a newer version is already installed" + d;
    case Reason::WriteFailed:
      return "the game folder could not be written" + d;
    case Reason::SystemLimit:
      return "the computer ran short of open files or memory; close some programs and try "
             "again" +
             d;
  }
  return "it was refused" + d;
}

std::string Refusal::message() const {
  return file + ": " + reason_text(reason, detail);
}

}  // namespace packs
