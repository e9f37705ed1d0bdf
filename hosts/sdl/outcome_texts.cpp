// The outcome sheets' words. Pack names, versions, file names and the technical detail of a
// refusal (an entry's name, a line and column) are shown as they are, in every language, each
// isolated (U+2068 ... U+2069) so that its letters cannot turn the sentence around it.
#include "hosts/sdl/outcome_texts.hpp"

#include <algorithm>
#include <array>
#include <map>

#include "hosts/sdl/sheet_texts.hpp"

namespace desktop {
namespace {

using packs::ImportedPack;
using packs::PackKind;
using packs::Reason;

// One language's complete set of words for the sheets. Each table below fills it by position in a
// brace list, so the order of these members is part of every table: moving or inserting a string
// here shifts the texts after it, and since most of them are strings the compiler would not
// object.
struct Language {
  // The fixed words (titles, buttons, short notes). outcome_texts() hands out a reference to this
  // member, so it has to live as long as the tables do.
  OutcomeTexts texts;
  // "a behaviour pack", "a resource pack", "a skin pack", "a world template", "a world"
  std::array<std::string, 5> kinds;
  // Joins the last two kinds and brings its own spacing, since kinds_of() adds none. Arabic has a
  // space only in front, because its "and" is written joined to the word that follows.
  std::string and_word;
  // "{name} is in Minecraft: {kinds}."
  std::string is_in;
  // Chosen over is_in as soon as one pack of the report was upgraded.
  std::string updated_to;  // "{name} is updated to {version} in Minecraft: {kinds}."
  // Added when the report holds more than one pack and they are neither all skins nor all worlds
  // and templates.
  std::string turn_both_on;
  // The same advice for a report with a single pack.
  std::string turn_it_on;
  // Takes the place of the turn-on advice when every pack is a skin pack, as those are picked in
  // the game's Dressing Room and not in a world's settings.
  std::string skin_hint;
  std::string already;  // "{name} {version} is already in Minecraft. Nothing was changed."
  // {reason} receives a text from `reasons`, with any detail already added in brackets, so those
  // texts begin in lower case and carry no full stop.
  std::string refused;  // "{file} could not be installed: {reason}"
  // The wording for each cause of a refusal. A cause without an entry still gets a text, because
  // refused_text() then falls back to packs::reason_text(); a new Reason should be added to all
  // five tables to be shown in the person's language.
  std::map<Reason, std::string> reasons;
};

// Puts `value` in place of every occurrence of `key`. `text` is taken by value, so the shared
// templates passed in stay unchanged. A text without the key comes back as it was, which lets
// callers fill a placeholder that only some templates have. `key` must not be empty: an empty
// string is found at every position and the loop would not end.
std::string replace(std::string text, const std::string& key, const std::string& value) {
  // The search resumes behind the inserted value, so a value that contains the key is not expanded
  // again. Putting "{name}2" in place of "{name}" in "{name} x" gives "{name}2 x" and goes on from
  // position 7; starting again from 0 would loop forever.
  for (std::size_t at = text.find(key); at != std::string::npos;
       at = text.find(key, at + value.size())) {
    text.replace(at, key.size(), value);
  }
  return text;
}

// Serves "en" and also every code by_language_rule() does not know, so this table has to be
// complete.
const Language& english() {
  // A function-local static: built at the first call, once even if several threads arrive
  // together, and kept until the program ends. That is why these functions can return references
  // and callers can hold on to them.
  static const Language l{
      {"Installed", "Updated", "Already installed", "Not installed", "Minecraft not found",
       "Could not open the link", "Close", "Copy link", "Copy path", "Open folder", "Copied",
       "Could not copy: ",
       "No program on this computer opened this link. You can copy it and open it yourself:",
       "No program on this computer opens this kind of file.", "The add-on was saved here:",
       "No Minecraft data folder was found on this computer, so the add-on was not installed.",
       "No program on this computer opens folders: copy the path instead."},
      {"a behaviour pack", "a resource pack", "a skin pack", "a world template", "a world"},
      " and ",
      "{name} is in Minecraft: {kinds}.",
      "{name} is updated to {version} in Minecraft: {kinds}.",
      "In a world's settings, turn both on.",
      "In a world's settings, turn it on.",
      "Choose it in the Dressing Room.",
      "{name} {version} is already in Minecraft. Nothing was changed.",
      "{file} could not be installed: {reason}",
      {{Reason::NotAnArchive, "it is not an add-on file"},
       {Reason::Damaged, "the file is damaged or incomplete"},
       {Reason::NoManifest, "it has no manifest.json, so the game would not know what it is"},
       {Reason::BadManifest, "its manifest.json has an error"},
       {Reason::BadUuid, "its manifest.json lacks a valid UUID"},
       {Reason::BadContent, "a file the game reads from it has an error"},
       {Reason::UnknownModule, "it holds a kind of content the game does not know"},
       {Reason::UnsafeName, "it tries to put files outside its own folder"},
       {Reason::BadName, "it holds a file whose name no folder can hold"},
       {Reason::Link, "it contains a link to another place, which an add-on never needs"},
       {Reason::TooManyEntries, "it holds far too many files"},
       {Reason::TooLarge, "it would unpack to far more than its own size"},
       {Reason::Unsupported, "it holds something this app cannot install"},
       {Reason::BadDependency, "one of its packs needs another pack that is missing"},
       {Reason::DuplicatePack, "it holds the same pack twice"},
       {Reason::OlderVersion, "a newer version is already installed"},
       {Reason::WriteFailed, "the game folder could not be written"},
       {Reason::SystemLimit, "the computer ran short of open files or memory"}}};
  return l;
}

// The entries follow the English table one for one. Word order may differ: here {file} stands in
// the middle of the refusal sentence, which works because placeholders are found by name and not
// by position.
const Language& russian() {
  static const Language l{
      {"Установлено", "Обновлено", "Уже установлено", "Не установлено", "Minecraft не найден",
       "Не удалось открыть ссылку", "Закрыть", "Копировать ссылку", "Копировать путь",
       "Открыть папку", "Скопировано", "Не удалось скопировать: ",
       "Ни одна программа на этом компьютере не открыла ссылку. Скопируйте её и откройте сами:",
       "На этом компьютере нет программы, которая открывает такие файлы.",
       "Дополнение сохранено здесь:",
       "Папка с данными Minecraft на этом компьютере не найдена, поэтому дополнение не "
       "установлено.",
       "На этом компьютере нет программы, которая открывает папки: скопируйте путь."},
      {"набор параметров поведения", "набор ресурсов", "набор скинов", "шаблон мира", "мир"},
      " и ",
      "{name} теперь в Minecraft: {kinds}.",
      "{name} обновлено до версии {version} в Minecraft: {kinds}.",
      "Включите оба в настройках мира.",
      "Включите его в настройках мира.",
      "Выберите его в гардеробной.",
      "{name} {version} уже есть в Minecraft. Ничего не изменено.",
      "Не удалось установить {file}: {reason}",
      {{Reason::NotAnArchive, "это не файл дополнения"},
       {Reason::Damaged, "файл повреждён или неполон"},
       {Reason::NoManifest, "в нём нет manifest.json, и игра не поймёт, что это"},
       {Reason::BadManifest, "в его manifest.json есть ошибка"},
       {Reason::BadUuid, "в его manifest.json нет правильного UUID"},
       {Reason::BadContent, "в файле, который читает игра, есть ошибка"},
       {Reason::UnknownModule, "в нём содержимое, которого игра не знает"},
       {Reason::UnsafeName, "он пытается положить файлы за пределы своей папки"},
       {Reason::BadName, "в нём есть файл с именем, которое не может храниться ни в одной папке"},
       {Reason::Link, "в нём есть ссылка на другое место, а дополнению она не нужна"},
       {Reason::TooManyEntries, "в нём слишком много файлов"},
       {Reason::TooLarge, "при распаковке он стал бы намного больше своего размера"},
       {Reason::Unsupported, "в нём то, что это приложение не умеет устанавливать"},
       {Reason::BadDependency, "одному из его наборов нужен другой набор, которого нет"},
       {Reason::DuplicatePack, "в нём один и тот же набор дважды"},
       {Reason::OlderVersion, "уже установлена более новая версия"},
       {Reason::WriteFailed, "не удалось записать в папку игры"},
       {Reason::SystemLimit, "компьютеру не хватило открытых файлов или памяти"}}};
  return l;
}

// Texts too long for a line are split into adjacent literals that the compiler joins. The comma
// between two entries is what separates them, so losing one would merge two texts and shift all
// that follow.
const Language& spanish() {
  static const Language l{
      {"Instalado", "Actualizado", "Ya instalado", "No instalado", "Minecraft no encontrado",
       "No se pudo abrir el enlace", "Cerrar", "Copiar enlace", "Copiar ruta", "Abrir carpeta",
       "Copiado", "No se pudo copiar: ",
       "Ningún programa de este equipo abrió el enlace. Puedes copiarlo y abrirlo tú mismo:",
       "Ningún programa de este equipo abre este tipo de archivo.",
       "El complemento se guardó aquí:",
       "No se encontró ninguna carpeta de datos de Minecraft en este equipo, así que el "
       "complemento no se instaló.",
       "Ningún programa de este equipo abre carpetas: copia la ruta."},
      {"un paquete de comportamiento", "un paquete de recursos", "un paquete de aspectos",
       "una plantilla de mundo", "un mundo"},
      " y ",
      "{name} ya está en Minecraft: {kinds}.",
      "{name} se actualizó a la versión {version} en Minecraft: {kinds}.",
      "Activa ambos en la configuración del mundo.",
      "Actívalo en la configuración del mundo.",
      "Elígelo en el vestidor.",
      "{name} {version} ya está en Minecraft. No se cambió nada.",
      "No se pudo instalar {file}: {reason}",
      {{Reason::NotAnArchive, "no es un archivo de complemento"},
       {Reason::Damaged, "el archivo está dañado o incompleto"},
       {Reason::NoManifest, "no tiene manifest.json, así que el juego no sabría qué es"},
       {Reason::BadManifest, "su manifest.json tiene un error"},
       {Reason::BadUuid, "a su manifest.json le falta un UUID válido"},
       {Reason::BadContent, "un archivo que el juego lee tiene un error"},
       {Reason::UnknownModule, "contiene un tipo de contenido que el juego no conoce"},
       {Reason::UnsafeName, "intenta poner archivos fuera de su propia carpeta"},
       {Reason::BadName, "contiene un archivo cuyo nombre ninguna carpeta puede guardar"},
       {Reason::Link, "contiene un enlace a otro lugar, algo que un complemento nunca necesita"},
       {Reason::TooManyEntries, "contiene demasiados archivos"},
       {Reason::TooLarge, "al descomprimirse ocuparía mucho más que su propio tamaño"},
       {Reason::Unsupported, "contiene algo que esta aplicación no puede instalar"},
       {Reason::BadDependency, "uno de sus paquetes necesita otro paquete que falta"},
       {Reason::DuplicatePack, "contiene el mismo paquete dos veces"},
       {Reason::OlderVersion, "ya hay instalada una versión más nueva"},
       {Reason::WriteFailed, "no se pudo escribir en la carpeta del juego"},
       {Reason::SystemLimit, "el ordenador se quedó sin archivos abiertos o memoria"}}};
  return l;
}

// The kinds carry their article ("um", "uma"), as in English and Spanish, so kinds_of() can list
// them without knowing any grammar.
const Language& portuguese() {
  static const Language l{
      {"Instalado", "Atualizado", "Já instalado", "Não instalado", "Minecraft não encontrado",
       "Não foi possível abrir o link", "Fechar", "Copiar link", "Copiar caminho", "Abrir pasta",
       "Copiado", "Não foi possível copiar: ",
       "Nenhum programa deste computador abriu o link. Você pode copiá-lo e abri-lo você mesmo:",
       "Nenhum programa deste computador abre este tipo de arquivo.",
       "O complemento foi salvo aqui:",
       "Nenhuma pasta de dados do Minecraft foi encontrada neste computador, então o "
       "complemento não foi instalado.",
       "Nenhum programa deste computador abre pastas: copie o caminho."},
      {"um pacote de comportamento", "um pacote de recursos", "um pacote de skins",
       "um modelo de mundo", "um mundo"},
      " e ",
      "{name} está no Minecraft: {kinds}.",
      "{name} foi atualizado para a versão {version} no Minecraft: {kinds}.",
      "Ative os dois nas configurações do mundo.",
      "Ative-o nas configurações do mundo.",
      "Escolha-o no provador.",
      "{name} {version} já está no Minecraft. Nada foi alterado.",
      "Não foi possível instalar {file}: {reason}",
      {{Reason::NotAnArchive, "não é um arquivo de complemento"},
       {Reason::Damaged, "o arquivo está danificado ou incompleto"},
       {Reason::NoManifest, "não tem manifest.json, então o jogo não saberia o que é"},
       {Reason::BadManifest, "o manifest.json dele tem um erro"},
       {Reason::BadUuid, "falta um UUID válido no manifest.json dele"},
       {Reason::BadContent, "um arquivo que o jogo lê tem um erro"},
       {Reason::UnknownModule, "contém um tipo de conteúdo que o jogo não conhece"},
       {Reason::UnsafeName, "tenta colocar arquivos fora da própria pasta"},
       {Reason::BadName, "contém um arquivo cujo nome nenhuma pasta pode guardar"},
       {Reason::Link,
        "contém um atalho para outro lugar, algo de que um complemento nunca precisa"},
       {Reason::TooManyEntries, "contém arquivos demais"},
       {Reason::TooLarge, "ao ser descompactado ficaria muito maior que o próprio tamanho"},
       {Reason::Unsupported, "contém algo que este aplicativo não consegue instalar"},
       {Reason::BadDependency, "um dos pacotes precisa de outro pacote que está faltando"},
       {Reason::DuplicatePack, "contém o mesmo pacote duas vezes"},
       {Reason::OlderVersion, "uma versão mais nova já está instalada"},
       {Reason::WriteFailed, "não foi possível gravar na pasta do jogo"},
       {Reason::SystemLimit, "o computador ficou sem arquivos abertos ou memória"}}};
  return l;
}

// The sentences are stored in logical order, and the display turns them right to left. Names and
// versions in Latin letters land in the middle of such sentences, which is where the isolation
// done by the text functions below matters most.
const Language& arabic() {
  static const Language l{
      {"تم التثبيت", "تم التحديث", "مثبتة من قبل", "لم يتم التثبيت", "لم يتم العثور على Minecraft",
       "تعذر فتح الرابط", "إغلاق", "نسخ الرابط", "نسخ المسار", "فتح المجلد", "تم النسخ",
       "تعذر النسخ: ", "لم يفتح أي برنامج على هذا الحاسوب الرابط. يمكنك نسخه وفتحه بنفسك:",
       "لا يوجد على هذا الحاسوب برنامج يفتح هذا النوع من الملفات.", "حُفظت الإضافة هنا:",
       "لم يتم العثور على مجلد بيانات Minecraft على هذا الحاسوب، لذلك لم تُثبَّت الإضافة.",
       "لا يوجد على هذا الحاسوب برنامج يفتح المجلدات: انسخ المسار بدلًا من ذلك."},
      {"حزمة سلوك", "حزمة موارد", "حزمة أزياء", "قالب عالم", "عالم"},
      " و",
      "أصبحت {name} في Minecraft: {kinds}.",
      "تم تحديث {name} إلى الإصدار {version} في Minecraft: {kinds}.",
      "فعّل الحزمتين في إعدادات العالم.",
      "فعّلها في إعدادات العالم.",
      "اخترها في غرفة الملابس.",
      "{name} {version} موجودة في Minecraft من قبل. لم يتغير شيء.",
      "تعذر تثبيت {file}: {reason}",
      {{Reason::NotAnArchive, "هذا ليس ملف إضافة"},
       {Reason::Damaged, "الملف تالف أو غير مكتمل"},
       {Reason::NoManifest, "لا يحتوي على manifest.json، فلن تعرف اللعبة ما هو"},
       {Reason::BadManifest, "في ملف manifest.json الخاص به خطأ"},
       {Reason::BadUuid, "ينقص ملف manifest.json الخاص به معرّف UUID صالح"},
       {Reason::BadContent, "في ملف تقرؤه اللعبة منه خطأ"},
       {Reason::UnknownModule, "يحتوي على نوع من المحتوى لا تعرفه اللعبة"},
       {Reason::UnsafeName, "يحاول وضع ملفات خارج مجلده"},
       {Reason::BadName, "يحتوي على ملف لا يمكن لأي مجلد أن يحمل اسمه"},
       {Reason::Link, "يحتوي على رابط إلى مكان آخر، ولا تحتاج أي إضافة إلى ذلك"},
       {Reason::TooManyEntries, "يحتوي على عدد كبير جدًا من الملفات"},
       {Reason::TooLarge, "سيصبح عند فك ضغطه أكبر بكثير من حجمه"},
       {Reason::Unsupported, "يحتوي على شيء لا يستطيع هذا التطبيق تثبيته"},
       {Reason::BadDependency, "تحتاج إحدى حزمه إلى حزمة أخرى غير موجودة"},
       {Reason::DuplicatePack, "يحتوي على الحزمة نفسها مرتين"},
       {Reason::OlderVersion, "إصدار أحدث مثبت من قبل"},
       {Reason::WriteFailed, "تعذرت الكتابة في مجلد اللعبة"},
       {Reason::SystemLimit, "نفدت من الحاسوب الملفات المفتوحة أو الذاكرة"}}};
  return l;
}

// The language rule's order: Russian, else Spanish, else Portuguese, else Arabic, else English.
template <typename Texts>
const Texts& by_language_rule(const std::string& code, const Texts& ru, const Texts& es,
                              const Texts& pt, const Texts& ar, const Texts& en) {
  // The codes are compared exactly, so "pt" gives Portuguese while "pt-BR", "PT" or an empty code
  // gives English. A caller has to reduce a locale to its two lower-case letters first. The result
  // is a reference to one of the arguments and lives only as long as that argument, so pass tables
  // that outlast the call, not temporaries.
  return code == "ru" ? ru : code == "es" ? es : code == "pt" ? pt : code == "ar" ? ar : en;
}

const Language& language_of(const std::string& code) {
  // All five arguments are evaluated before the choice is made, so the first lookup builds every
  // table, and later ones only pass references.
  return by_language_rule(code, russian(), spanish(), portuguese(), arabic(), english());
}

// The position of a pack's kind in Language::kinds. The numbers must match the order in which
// every table lists its kinds: Skin gives 2, which is "a skin pack" in English and "un paquete de
// aspectos" in Spanish.
std::size_t kind_index(PackKind kind) {
  switch (kind) {
    case PackKind::Behavior:
      return 0;
    case PackKind::Resource:
      return 1;
    case PackKind::Skin:
      return 2;
    case PackKind::WorldTemplate:
      return 3;
    case PackKind::World:
      return 4;
  }
  // Reached only by a value that has no case above. It is called a resource pack, which keeps the
  // index within the array of five. Having no default in the switch lets a compiler that checks
  // enums warn about a kind that was added without a case.
  return 1;
}

// Lists the kinds of the packs in the report's order, one entry per pack, so two resource packs
// are named twice. An empty report gives an empty text.
std::string kinds_of(const Language& l, const packs::ImportReport& report) {
  std::string out;
  for (std::size_t i = 0; i < report.packs.size(); ++i) {
    // The separator goes before each entry except the first. With three packs, i = 0 adds nothing,
    // i = 1 adds ", " and i = 2, the last, adds and_word: "a behaviour pack, a resource pack and a
    // skin pack". With two packs the second is already the last, so no comma appears.
    out += i == 0 ? "" : (i + 1 == report.packs.size() ? l.and_word : ", ");
    out += l.kinds[kind_index(report.packs[i].kind)];
  }
  return out;
}

// An add-on goes by the name of its first pack, even when it holds several. With no packs the
// file's name stands in; the check has to come first, as front() on an empty vector is undefined.
std::string name_of(const packs::ImportReport& report) {
  return report.packs.empty() ? report.file : report.packs.front().name;
}

// Taken from the same pack as name_of(), so that name and version in a sentence belong together.
// With no packs it is empty.
std::string version_of(const packs::ImportReport& report) {
  return report.packs.empty() ? "" : report.packs.front().version.to_string();
}

// The words about the game's installs, filled by position like Language. They are handed out with
// their placeholders in place; here only install_name() fills one, the {name} of the profile text,
// so a user of game_texts() fills {file} and {install} itself.
const GameTexts& english_game() {
  static const GameTexts t{
      "Which Minecraft?",
      "Minecraft is installed more than once on this computer. Choose where {file} goes; the "
      "app remembers your choice.",
      "Start Minecraft once with the Linux launcher (it makes the game's folder), then open the "
      "file again.",
      "Where: {install}.",
      "Launcher",
      "Flatpak launcher",
      "Folder given with --game-dir",
      ", profile “{name}”"};
  return t;
}

// The profile text begins with its own comma and space in each of these tables, because
// install_name() appends it directly to the launcher's name.
const GameTexts& russian_game() {
  static const GameTexts t{
      "Какой Minecraft?",
      "Minecraft установлен на этом компьютере несколько раз. Выберите, куда установить {file}; "
      "приложение запомнит выбор.",
      "Запустите Minecraft один раз через лаунчер для Linux (он создаст папку игры), затем "
      "откройте файл снова.",
      "Куда: {install}.",
      "Лаунчер",
      "Лаунчер Flatpak",
      "Папка, указанная в --game-dir",
      ", профиль «{name}»"};
  return t;
}

// "--game-dir" is an option typed on the command line, so it stays the same in every language;
// translating it would name an option the person cannot use.
const GameTexts& spanish_game() {
  static const GameTexts t{
      "¿Qué Minecraft?",
      "Minecraft está instalado más de una vez en este equipo. Elige dónde instalar {file}; la "
      "aplicación recordará tu elección.",
      "Inicia Minecraft una vez con el launcher para Linux (crea la carpeta del juego) y vuelve "
      "a abrir el archivo.",
      "Dónde: {install}.",
      "Launcher",
      "Launcher de Flatpak",
      "Carpeta indicada con --game-dir",
      ", perfil «{name}»"};
  return t;
}

// {file} opens the second literal here. The space before it sits at the end of the first literal,
// since joining literals adds none.
const GameTexts& portuguese_game() {
  static const GameTexts t{
      "Qual Minecraft?",
      "O Minecraft está instalado mais de uma vez neste computador. Escolha onde instalar "
      "{file}; o aplicativo lembrará a sua escolha.",
      "Inicie o Minecraft uma vez com o launcher para Linux (ele cria a pasta do jogo) e abra o "
      "arquivo de novo.",
      "Onde: {install}.",
      "Launcher",
      "Launcher do Flatpak",
      "Pasta indicada com --game-dir",
      ", perfil “{name}”"};
  return t;
}

// The profile text starts with the Arabic comma, which is why the comma belongs to the translated
// text and is not added in code.
const GameTexts& arabic_game() {
  static const GameTexts t{
      "أي نسخة من Minecraft؟",
      "Minecraft مثبتة أكثر من مرة على هذا الحاسوب. اختر أين تُثبَّت {file}؛ وسيتذكر التطبيق "
      "اختيارك.",
      "شغّل Minecraft مرة واحدة من المشغّل الخاص بلينكس (فهو ينشئ مجلد اللعبة)، ثم افتح الملف "
      "مرة أخرى.",
      "أين: {install}.",
      "المشغّل",
      "مشغّل Flatpak",
      "المجلد المحدد بـ --game-dir",
      "، الملف الشخصي «{name}»"};
  return t;
}

}  // namespace

// Refers into a static table, so the result stays valid and callers need no copy. Codes without a
// table get the English words.
const OutcomeTexts& outcome_texts(const std::string& language) {
  return language_of(language).texts;
}

// Uses the same rule as outcome_texts(), so one code gives both sets of words in the same
// language. A language added to one has to be added to the other, which the shared parameter list
// enforces.
const GameTexts& game_texts(const std::string& language) {
  return by_language_rule(language, russian_game(), spanish_game(), portuguese_game(),
                          arabic_game(), english_game());
}

// Describes an install in words: how the game was installed, then the profile if it has one. A
// Flatpak install with the profile "Test" reads in English as: Flatpak launcher, profile “Test”.
std::string install_name(const std::string& language, const hosts::GameInstall& install) {
  const GameTexts& t = game_texts(language);
  // Copies the chosen text, because the profile is appended below and the table is shared. Any
  // kind other than Native and Flatpak is named as the folder given on the command line.
  std::string name = install.kind == hosts::GameInstall::Kind::Native    ? t.native
                     : install.kind == hosts::GameInstall::Kind::Flatpak ? t.flatpak
                                                                         : t.given;
  // Without this check an install with no profile would end in an empty pair of quotation marks.
  if (!install.profile.empty()) {
    name += replace(t.profile, "{name}", install.profile);
  }
  return name;
}

// Builds the sentence that says what was installed, then adds what to do next in the game. The
// advice is chosen from the kinds of all the packs: skins, then worlds, then the rest.
std::string installed_text(const std::string& language, const packs::ImportReport& report) {
  const Language& l = language_of(language);
  // One upgraded pack is enough to call the whole add-on updated, even if its other packs are new.
  const bool updated =
      std::any_of(report.packs.begin(), report.packs.end(),
                  [](const ImportedPack& p) { return p.state == ImportedPack::State::Upgraded; });
  // Name and version come from the pack's author and may be written in either direction, so both
  // are isolated.
  std::string text = replace(updated ? l.updated_to : l.is_in, "{name}", isolated(name_of(report)));
  // Changes nothing when is_in was chosen, as that sentence has no {version}.
  text = replace(text, "{version}", isolated(version_of(report)));
  // The kinds are not isolated: they are words of the sentence's own language and should flow with
  // it.
  text = replace(text, "{kinds}", kinds_of(l, report));
  // Every pack has to be a skin. A skin pack beside a resource pack fails this test, because the
  // resource pack still has to be turned on in a world.
  const bool skins_only =
      std::all_of(report.packs.begin(), report.packs.end(),
                  [](const ImportedPack& p) { return p.kind == PackKind::Skin; });
  if (skins_only) {
    return text + " " + l.skin_hint;
  }
  // A world or a template is in the game's list of worlds as it is: nothing to turn on.
  const bool worlds_only =
      std::all_of(report.packs.begin(), report.packs.end(), [](const ImportedPack& p) {
        // Both kinds count together, so an add-on holding a world and a template also ends without
        // advice.
        return p.kind == PackKind::World || p.kind == PackKind::WorldTemplate;
      });
  if (worlds_only) {
    return text;
  }
  // A single pack that gets this far is a behaviour or resource pack and gets "turn it on". The
  // common pair of one behaviour and one resource pack has size 2 and gets "turn both on".
  return text + " " + (report.packs.size() > 1 ? l.turn_both_on : l.turn_it_on);
}

// Tells that the same add-on is there already. Unlike installed_text() it gives no advice, since
// nothing changed. A pack "Trees" with version text 1.2.0 reads: "Trees 1.2.0 is already in
// Minecraft. Nothing was changed."
std::string already_text(const std::string& language, const packs::ImportReport& report) {
  const Language& l = language_of(language);
  return replace(replace(l.already, "{name}", isolated(name_of(report))), "{version}",
                 isolated(version_of(report)));
}

std::string refused_text(const std::string& language, const packs::Refusal& refusal) {
  const Language& l = language_of(language);
  // find() and not operator[], which would insert a missing key and so cannot be used on a const
  // map.
  const auto found = l.reasons.find(refusal.reason);
  std::string reason =
      found != l.reasons.end() ? found->second : packs::reason_text(refusal.reason, "");
  // The detail is added to a translated cause and to the fallback text alike. It is isolated
  // inside the brackets, so that they stay part of the sentence and keep their place in Arabic. An
  // empty detail leaves no brackets behind.
  if (!refusal.detail.empty()) {
    reason += " (" + isolated(packs::shown_detail(refusal.detail)) + ")";
  }
  // The reason goes in as a whole without isolation of its own: it is part of the sentence, and
  // the foreign piece within it was isolated above.
  return replace(replace(l.refused, "{file}", isolated(refusal.file)), "{reason}", reason);
}

}  // namespace desktop
