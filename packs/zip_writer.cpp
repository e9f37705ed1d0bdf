// Zip archives through libzip, stamped with a fixed time so rebuilds give identical files.
#include "packs/zip_writer.hpp"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>

namespace packs {
namespace {

// 2024-01-01 00:00:00 in MS-DOS date and time fields, the form zip headers store; setting them
// directly keeps the local time zone of the build machine out of the archive.
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint16_t kDosDate = ((2024 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint32_t kFileMode = 0100644u << 16;
constexpr zip_uint32_t kFolderMode = 040755u << 16;

struct ZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

bool is_png(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& what, zip_t* archive) {
  throw std::runtime_error(path.string() + ": " + what + ": " + zip_strerror(archive));
}

void stamp(zip_t* archive, zip_int64_t index, zip_uint32_t mode, const std::filesystem::path& path,
           const std::string& name) {
  const auto i = static_cast<zip_uint64_t>(index);
  if (zip_file_set_dostime(archive, i, kDosTime, kDosDate, 0) != 0 ||
      zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, mode) != 0) {
    fail(path, "cannot set the time and mode of " + name, archive);
  }
}

}  // namespace

void write_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
  std::vector<const ZipEntry*> files;
  std::set<std::string> folders;
  for (const ZipEntry& e : entries) {
    files.push_back(&e);
    for (std::size_t slash = e.name.find('/'); slash != std::string::npos;
         slash = e.name.find('/', slash + 1)) {
      folders.insert(e.name.substr(0, slash + 1));
    }
  }
  std::sort(files.begin(), files.end(),
            [](const ZipEntry* a, const ZipEntry* b) { return a->name < b->name; });

  int code = 0;
  ZipHandle archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw std::runtime_error(path.string() + ": cannot create the archive: " + message);
  }

  // Folders first, each before what it holds, then files; both in name order.
  for (const std::string& folder : folders) {
    const zip_int64_t index = zip_dir_add(archive.get(), folder.c_str(), ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      fail(path, "cannot add folder " + folder, archive.get());
    }
    stamp(archive.get(), index, kFolderMode, path, folder);
  }
  for (const ZipEntry* e : files) {
    std::unique_ptr<zip_source_t, SourceFree> source(
        zip_source_buffer(archive.get(), e->data.data(), e->data.size(), 0));
    if (!source) {
      fail(path, "cannot read " + e->name, archive.get());
    }
    const zip_int64_t index =
        zip_file_add(archive.get(), e->name.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      fail(path, "cannot add " + e->name, archive.get());
    }
    source.release();  // the archive owns it now
    // PNG data is deflated already; storing it saves time and nothing is lost.
    const zip_int32_t method = is_png(e->name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), method,
                                 method == ZIP_CM_DEFLATE ? 9 : 0) != 0) {
      fail(path, "cannot set the compression of " + e->name, archive.get());
    }
    stamp(archive.get(), index, kFileMode, path, e->name);
  }

  if (zip_close(archive.get()) != 0) {
    fail(path, "cannot write the archive", archive.get());
  }
  archive.release();  // zip_close freed it
}

}  // namespace packs
