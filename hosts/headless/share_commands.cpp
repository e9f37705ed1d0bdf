// Flow commands for the share sheet: what the app shared through the activity's share chooser.
// Like `expect url`, each `expect shared` consumes the shares up to the one it matched, so two
// presses need two expects.
#include "hosts/headless/headless_host.hpp"

namespace headless {
namespace {

// The chooser title the app gives in every language.
constexpr const char* kShareTitle = "Share";

std::string list_shares(HeadlessHost& h) {
  const auto& shares = h.shares();
  std::string found;
  for (std::size_t i = h.shared_cursor(); i < shares.size(); ++i) {
    found += std::string(found.empty() ? "" : ", ") + "\"" + shares[i].text + "\" titled \"" +
             shares[i].title + "\"";
  }
  return found.empty() ? "nothing was shared" : "shared: " + found;
}

}  // namespace

void add_share_commands(HeadlessHost& host) {
  HeadlessHost* h = &host;

  host.add_command({"expect shared", 1, 1, true, nullptr, [h](const Args& a) {
                      const auto& shares = h->shares();
                      for (std::size_t i = h->shared_cursor(); i < shares.size(); ++i) {
                        if (shares[i].text == a[0] && shares[i].title == kShareTitle) {
                          h->shared_cursor() = i + 1;
                          return Verdict::pass();
                        }
                      }
                      return Verdict::fail(list_shares(*h));
                    }});
  // Nothing was shared since the previous `expect shared`.
  host.add_command({"expect not-shared", 0, 0, true, nullptr, [h](const Args&) {
                      if (h->shared_cursor() == h->shares().size()) {
                        return Verdict::pass();
                      }
                      return Verdict::fail(list_shares(*h));
                    }});
}

}  // namespace headless
