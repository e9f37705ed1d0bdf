// The installation subsystem's operations and process-wide state.
#include "app/registration.hpp"
#include "app/install/android_content_opener_wrapper.hpp"
#include "app/install/down.hpp"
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
  ops.add("down.OpenFile1", &down::OpenFile1);
  ops.add("down.OpenFile2", &down::OpenFile2);
  ops.add("down.OpenFile3", &down::OpenFile3);
}

void register_install_state(engine::ProcessState& state) {
  state.add("LoadFile.A", &LoadFile::A, false);
  state.add("LoadFileMC_2.A", &LoadFileMC_2::A, false);
  state.add("LoadFileMC_3.A", &LoadFileMC_3::A, false);
  state.add("LoadFileMC_1.A", &LoadFileMC_1::A, false);
  // The cached Java handles belong to the process; a fresh process has none.
  state.add_reset("AndroidContentOpenerWrapper.m_ajc",
                  [] { AndroidContentOpenerWrapper::m_ajc = 0; });
  state.add_reset("AndroidContentOpenerWrapper.m_context",
                  [] { AndroidContentOpenerWrapper::m_context = 0; });
}

}  // namespace app
