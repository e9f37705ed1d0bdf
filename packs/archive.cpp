// Zip reading through libzip with the checks a file from outside needs before it is unpacked.
#include "packs/archive.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <system_error>

#include "packs/json_text.hpp"

namespace packs {
namespace {

// Opens a zip through libzip, judges its whole index before any entry is unpacked, and then hands
// the entries out in chunks. open sets the budget of unpacked bytes, checks the entries one after
// another and fills the list the other methods work from. read_text and extract both go through
// stream, which holds the bytes it gets against the size the index declared, so data passed on
// counts as whole once stream has returned without a refusal. One buffer serves all reads of an
// archive, so two reads of the same archive must not overlap.
std::string libzip_message(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string message = zip_error_strerror(&error);
  zip_error_fini(&error);
  return message;
}

// Below 1 MiB the size is rounded up to whole KiB, so a single byte shows as 1 KiB and not as 0;
// from there on it is rounded to the nearest MiB, so 1.5 MiB shows as 2 MiB.
std::string mib(std::uint64_t bytes) {
  if (bytes < (1u << 20)) {
    return std::to_string((bytes + 1023) >> 10) + " KiB";
  }
  return std::to_string((bytes + (1u << 19)) >> 20) + " MiB";
}

// A name shown to a person: quoted, short, on one line.
std::string printable(std::string_view name) {
  return quote(name);
}

// Why no folder could hold `name` on the disk, if none could.
std::optional<std::string> unstorable(std::string_view name) {
  if (name.size() > kMaxNameBytes) {
    return printable(name) + " is a name of " + std::to_string(name.size()) +
           " bytes; a file on a disk can have at most " + std::to_string(kMaxNameBytes);
  }
  std::size_t start = 0;
  while (start < name.size()) {
    // With no further slash find gives npos, and min turns that into the end of the name, so the
    // last part is measured like the others.
    const std::size_t slash = std::min(name.find('/', start), name.size());
    if (slash - start > kMaxNamePartBytes) {
      return printable(name) + " has a part of " + std::to_string(slash - start) +
             " bytes; a file or folder on a disk can have at most " +
             std::to_string(kMaxNamePartBytes);
    }
    start = slash + 1;
  }
  return std::nullopt;
}

// What libzip found wrong with an entry, in a player's words.
std::string damage_words(zip_error_t* error) {
  // The cases are libzip's own error codes; a code not listed falls back to libzip's text.
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_INCONS:
      return "its size in the archive's index does not match its data";
    case ZIP_ER_CRC:
      return "its checksum does not match its data";
    case ZIP_ER_NOENT:
      return "it is not where the archive's index says";
    case ZIP_ER_EOF:
    case ZIP_ER_READ:
      return "its data is cut short";
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
      return "its packed data is broken";
    case ZIP_ER_MEMORY:
      return "it is too large to unpack";
    default:
      return zip_error_strerror(error);
  }
}

}  // namespace

// The allowance is added before the cap: a 1 MiB archive may unpack to 100 + 16 = 116 MiB, while
// one of 41 MiB would come to 4,116 MiB and is held to 4,096.
std::uint64_t unpacked_budget(std::uint64_t archive_bytes) {
  return std::min(kMaxUnpackedBytes, archive_bytes * kMaxExpansion + kExpansionAllowance);
}

bool is_nested_pack(const ArchiveEntry& e) {
  // The suffix has 7 characters, so 8 asks for at least one before it; the length test also keeps
  // the substr below from starting before the name.
  if (e.folder || e.name.size() < 8) {
    return false;
  }
  std::string tail = e.name.substr(e.name.size() - 7);
  // The unsigned char parameter matters: tolower is undefined for the negative values that bytes
  // above 0x7F have where char is signed.
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".mcpack";
}

bool is_safe_entry_name(std::string_view name) {
  if (name.empty() || name.front() == '/') {
    return false;
  }
  // One trailing slash marks a folder and is dropped; a second one stays and is caught below as an
  // empty part.
  if (name.back() == '/') {
    name.remove_suffix(1);
  }
  std::size_t start = 0;
  // The test is <= so that an empty part at the very end is seen too: "a//" has become "a/", whose
  // second part starts at 2, the size of the name, and is refused.
  while (start <= name.size()) {
    const std::size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") {
      return false;
    }
    start = slash + 1;
  }
  // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and would be
  // taken for control characters.
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
  });
}

Checked<std::unique_ptr<ZipArchive>> ZipArchive::open(const std::filesystem::path& path,
                                                      std::string file, std::uint64_t budget) {
  std::error_code error;
  const std::uint64_t size = std::filesystem::file_size(path, error);
  if (error) {
    return Refusal{Reason::Damaged, file, "cannot be read: " + error.message()};
  }
  if (size == 0) {
    return Refusal{Reason::Damaged, file, "the file is empty"};
  }
  // A budget of 0 means none was given, so a caller whose budget is used up must pass 1 instead,
  // as check_addon_archive does.
  if (budget == 0) {
    budget = unpacked_budget(size);
  }
  int code = 0;
  // ZIP_CHECKCONS makes libzip compare the index with the entries' local headers while opening, so
  // a contradiction shows up here and not in the middle of a read.
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (zip == nullptr) {
    // A file that starts as a zip does (a local header) but has no readable end is a zip cut
    // short, not some other kind of file.
    bool zip_start = false;
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
      char magic[4] = {};
      zip_start = std::fread(magic, 1, 4, in) == 4 && std::string_view(magic, 4) == "PK\x03\x04";
      std::fclose(in);
    }
    if (code == ZIP_ER_NOZIP && !zip_start) {
      return Refusal{Reason::NotAnArchive, file, ""};
    }
    if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS) {
      return Refusal{Reason::Damaged, file, "it is cut short or its index is broken"};
    }
    if (code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_SEEK) {
      return Refusal{Reason::Damaged, file, "cannot be read: " + libzip_message(code)};
    }
    // Anything else is an index libzip cannot follow: a size of 4 GiB or more declared without
    // the zip64 record that must then give it, for one (libzip's "No such file").
    return Refusal{Reason::Damaged, file, "its index is broken"};
  }
  // From here the archive owns the zip handle, so each early return below closes it through the
  // destructor.
  std::unique_ptr<ZipArchive> archive(new ZipArchive(zip, file));

  const zip_int64_t count = zip_get_num_entries(zip, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > kMaxEntries) {
    return Refusal{Reason::TooManyEntries, file,
                   std::to_string(count) + " files, more than " + std::to_string(kMaxEntries)};
  }
  std::set<std::string> names;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip sets a bit in valid for each field it could fill in; a name or size without its bit
    // must not be used.
    if (zip_stat_index(zip, index, 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0 ||
        (st.valid & ZIP_STAT_SIZE) == 0) {
      return archive->damaged("entry " + std::to_string(i + 1) + " cannot be read");
    }
    ArchiveEntry entry;
    entry.name = st.name;
    entry.index = index;
    entry.size = st.size;
    entry.folder = !entry.name.empty() && entry.name.back() == '/';
    if (!is_safe_entry_name(entry.name)) {
      return Refusal{Reason::UnsafeName, file, printable(entry.name)};
    }
    if (const std::optional<std::string> why = unstorable(entry.name)) {
      return Refusal{Reason::BadName, file, *why};
    }
    // Folders are entered without their slash, so "a/" and "a" count as the same name, which a
    // disk could not hold as both folder and file.
    if (!names.insert(entry.folder ? entry.name.substr(0, entry.name.size() - 1) : entry.name)
             .second) {
      return archive->damaged(printable(entry.name) + " is stored twice");
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // For entries made on Unix the upper 16 bits of the external attributes hold the file mode,
    // whose type bits tell a symbolic link from a plain file.
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK) {
      return Refusal{Reason::Link, file, printable(entry.name)};
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE) {
      return archive->damaged(printable(entry.name) + " is locked with a password");
    }
    if ((st.valid & ZIP_STAT_COMP_METHOD) != 0 &&
        zip_compression_method_supported(static_cast<zip_int32_t>(st.comp_method), 0) == 0) {
      return archive->damaged(printable(entry.name) + " is packed in an unknown way");
    }
    if (!entry.folder) {
      // A nested pack counts here with the size of its own file, not with what it unpacks to. A
      // sum equal to the budget still passes.
      archive->declared_bytes_ += entry.size;
      if (archive->declared_bytes_ > budget) {
        return Refusal{Reason::TooLarge, file,
                       "more than " + mib(budget) + " from a file of " + mib(size)};
      }
    }
    archive->entries_.push_back(std::move(entry));
  }
  // A file where another entry needs a folder ("a/b" beside "a/b/c") cannot be unpacked.
  std::set<std::string_view> files;
  // The file names are gathered in a pass of their own because an archive may list "a/b/c" before
  // "a/b". The set holds views into entries_, which must not change while it is in use.
  for (const ArchiveEntry& e : archive->entries_) {
    if (!e.folder) {
      files.insert(e.name);
    }
  }
  for (const ArchiveEntry& e : archive->entries_) {
    // Tries each leading folder of the name: for "a/b/c" first "a", then "a/b".
    for (std::size_t slash = e.name.find('/'); slash != std::string::npos;
         slash = e.name.find('/', slash + 1)) {
      if (files.contains(std::string_view(e.name).substr(0, slash))) {
        return Refusal{Reason::BadName, file,
                       printable(e.name.substr(0, slash)) + " is a file, but " + printable(e.name) +
                           " needs a folder of that name"};
      }
    }
  }
  return archive;
}

// zip_discard closes the archive without writing anything back.
ZipArchive::~ZipArchive() {
  zip_discard(zip_);
}

const ArchiveEntry* ZipArchive::find(std::string_view name) const {
  for (const ArchiveEntry& e : entries_) {
    if (e.name == name) {
      return &e;
    }
  }
  return nullptr;
}

Refusal ZipArchive::damaged(const std::string& what) const {
  return Refusal{Reason::Damaged, file_, what};
}

Checked<std::string> ZipArchive::read_text(const ArchiveEntry& entry) {
  // The declared size is checked before the reserve, so an entry cannot make this allocate more
  // than the limit; stream then refuses data that runs past that size.
  if (entry.size > kMaxSmallFileBytes) {
    return Refusal{Reason::BadContent, file_,
                   printable(entry.name) + " is " + mib(entry.size) +
                       "; the game reads no such file of more than " + mib(kMaxSmallFileBytes)};
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(entry.size));
  TRY(stream(entry, [&text](std::span<const std::byte> chunk) -> Checked<void> {
    text.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    return {};
  }));
  return text;
}

Checked<void> ZipArchive::stream(
    const ArchiveEntry& entry,
    const std::function<Checked<void>(std::span<const std::byte>)>& sink) {
  struct FileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
  };
  std::unique_ptr<zip_file_t, FileClose> in(zip_fopen_index(zip_, entry.index, 0));
  if (!in) {
    return damaged(printable(entry.name) + ": " + damage_words(zip_get_error(zip_)));
  }
  // Made at the first read and kept, so an archive that is only listed costs no buffer. The sink's
  // span points into it and is overwritten by the next chunk.
  if (!buffer_) {
    buffer_ = std::make_unique<std::byte[]>(kChunkBytes);
  }
  std::uint64_t total = 0;
  while (true) {
    // Reading goes on until libzip gives 0, even when entry.size bytes have arrived, because the
    // checksum is settled at the entry's end.
    const zip_int64_t got = zip_fread(in.get(), buffer_.get(), kChunkBytes);
    if (got < 0) {
      return damaged(printable(entry.name) + ": " + damage_words(zip_file_get_error(in.get())));
    }
    if (got == 0) {
      break;
    }
    total += static_cast<std::uint64_t>(got);
    // Checked before the sink is called, so the sink gets no byte beyond the declared size.
    if (total > entry.size) {
      return damaged(printable(entry.name) + " is longer than the archive says");
    }
    TRY(sink(std::span<const std::byte>(buffer_.get(), static_cast<std::size_t>(got))));
  }
  if (total != entry.size) {
    return damaged(printable(entry.name) + " is shorter than the archive says");
  }
  return {};
}

Checked<void> ZipArchive::extract(const ArchiveEntry& entry, const std::filesystem::path& target,
                                  engine::io::Durability durability) {
  auto writer = engine::io::AtomicFileWriter::open(target.string(), durability);
  if (!writer) {
    return Refusal{Reason::WriteFailed, file_, writer.error().message};
  }
  Checked<void> copied =
      stream(entry, [&writer](std::span<const std::byte> chunk) -> Checked<void> {
        if (auto written = writer.value().write(chunk); !written) {
          return Refusal{Reason::WriteFailed, "", written.error().message};
        }
        return {};
      });
  // The sink above leaves the refusal's file empty, so it is filled in here. Returning without
  // commit leaves no file at the target.
  if (!copied) {
    Refusal refusal = copied.error();
    refusal.file = file_;
    return refusal;
  }
  if (auto committed = writer.value().commit(); !committed) {
    return Refusal{Reason::WriteFailed, file_, committed.error().message};
  }
  return {};
}

}  // namespace packs
