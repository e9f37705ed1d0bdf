// The installed platform services.
#include "platform/services.hpp"

#include "platform/device.hpp"

namespace platform {
namespace {
// A copy of the caller's raw pointers: nothing here owns or deletes the services they point to.
Services g_services;
bool g_installed = false;
}  // namespace

Services& services() {
  assert(g_installed && "no platform services installed: a host or test must install them");
  return g_services;
}

bool services_installed() {
  return g_installed;
}

Device& device() {
  assert(services().device && "the installed platform services have no device");
  return *services().device;
}

void install(const Services& s) {
  g_services = s;
  g_installed = true;
}

void uninstall() {
  g_services = {};
  g_installed = false;
}

// The initializers copy the globals before install() overwrites them, so nested scopes unwind
// correctly when destroyed in reverse order.
ScopedServices::ScopedServices(const Services& s)
    : previous_(g_services), had_previous_(g_installed) {
  install(s);
}

ScopedServices::~ScopedServices() {
  if (had_previous_) {
    install(previous_);
  } else {
    // With nothing installed before, this clears the flag too, so services_installed() is false
    // again.
    uninstall();
  }
}

}  // namespace platform
