// Flow commands for the share sheet: what the app shared through the activity's share chooser.
// Like `expect url`, each `expect shared` consumes the shares up to the one it matched, so two
// presses need two expects.
#include "hosts/headless/flow_runner.hpp"
#include "hosts/headless/headless_host.hpp"

namespace headless {
namespace {

// The chooser title the app gives in every language.
constexpr const char* kShareTitle = "Share";

std::string list_shares(HeadlessHost& h) {
  std::string found;
  for (const auto& share : h.shared().unread()) {
    found += std::string(found.empty() ? "" : ", ") + "\"" + share.text + "\" titled \"" +
             share.title + "\"";
  }
  return found.empty() ? "nothing was shared" : "shared: " + found;
}

}  // namespace

void add_share_commands(FlowRunner& runner) {
  runner.add({.name = "expect shared",
              .group = CommandGroup::Files,
              .usage = "expect shared \"TEXT\"",
              .help = "the share sheet was opened with exactly TEXT and title Share since the "
                      "previous expect shared",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .run = [](HeadlessHost& h, const Args& a) {
                const std::string found = list_shares(h);
                return h.shared().take([&](const HeadlessHost::ShareSheetCall& share) {
                  return share.text == a[0] && share.title == kShareTitle;
                })
                           ? Verdict::pass()
                           : Verdict::fail(found);
              }});
  // Nothing was shared since the previous `expect shared`.
  runner.add({.name = "expect not-shared",
              .group = CommandGroup::Files,
              .usage = "expect not-shared",
              .help = "no share sheet was opened since the previous expect shared",
              .kind = CommandKind::Expect,
              .run = [](HeadlessHost& h, const Args&) {
                return h.shared().unread().empty() ? Verdict::pass()
                                                   : Verdict::fail(list_shares(h));
              }});
}

}  // namespace headless
