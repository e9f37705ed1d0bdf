// The installation subsystem's operations and process-wide state.
#include "app/registration.hpp"
#include "app/install/load_file.hpp"

namespace app {

void register_install_scenes(engine::SceneRegistry& /*scenes*/) {}

void register_install_operations(engine::OperationRegistry& ops) {
  // The class is named explicitly: the entry point is inherited, and a binding must accept only
  // components of that very class.
  ops.add<LoadFile>("LoadFile.LoadingFile", &LoadFile::LoadingFile);
  ops.add<LoadFileMC_2>("LoadFileMC_2.LoadingFile", &LoadFileMC_2::LoadingFile);
  ops.add<LoadFileMC_3>("LoadFileMC_3.LoadingFile", &LoadFileMC_3::LoadingFile);
  ops.add("LoadFileMC_1.LoadingFile", &LoadFileMC_1::LoadingFile);
}

void register_install_state(engine::ProcessState& state) {
  state.add("LoadFile.A", &LoadFile::A, false);
  state.add("LoadFileMC_2.A", &LoadFileMC_2::A, false);
  state.add("LoadFileMC_3.A", &LoadFileMC_3::A, false);
  state.add("LoadFileMC_1.A", &LoadFileMC_1::A, false);
}

}  // namespace app
