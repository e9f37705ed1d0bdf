// Values of the build's configuration and the catalogue's texts, in field order.
// Keys, addresses and identifiers come from the generated build_settings.hpp, never from literals.
#include "app/catalogue/app_config.hpp"

#include <algorithm>

#include "build_settings.hpp"

// The texts below are written as UTF-8 and must reach the program unchanged.
static_assert(static_cast<unsigned char>("é"[0]) == 0xC3 &&
                  static_cast<unsigned char>("é"[1]) == 0xA9,
              "compile with a UTF-8 execution character set (-fexec-charset=UTF-8)");

namespace app {
namespace {

// Add-ons 1 to 3 keep their English names in every language.
constexpr const char* kAddOn1Name = "Dragon Mounts";
// These pointers are fixed at compile time, so they are ready when the strings below are built at
// start-up. One edit here renames the add-on in all five languages.
constexpr const char* kAddOn2Name = "Furniture Plus";
constexpr const char* kAddOn3Name = "Pixel Heroes Skin Pack";

}  // namespace

// A pair of hex digits for each of red, green and blue: "#06723E" is 6, 114 and 62 out of 255.
// SetGameName::on_create parses the text at run time, so a malformed value still compiles and
// leaves the button images in their layout colour.
const std::string AppConfig::ButtonColor = "#06723E";
const std::string AppConfig::TitleColor = "#D9412A";
const std::string AppConfig::ButtonTextColor = "#9DFBCF";

// Holds a switch as text, not a name; the names themselves are in ModName1EN and its siblings.
const std::string AppConfig::ModName1 = "1";
const std::string AppConfig::ModName2 = "1";
const std::string AppConfig::ModName3 = "1";
const std::string AppConfig::ModName4 = "1";

// TESTADS is defined in the header.

const std::string AppConfig::ModName1EN = kAddOn1Name;
const std::string AppConfig::ModName1RU = kAddOn1Name;
const std::string AppConfig::ModName1ESP = kAddOn1Name;
const std::string AppConfig::ModName1POR = kAddOn1Name;
const std::string AppConfig::ModName1ARA = kAddOn1Name;
const std::string AppConfig::ModName2EN = kAddOn2Name;
const std::string AppConfig::ModName2RU = kAddOn2Name;
const std::string AppConfig::ModName2ESP = kAddOn2Name;
const std::string AppConfig::ModName2POR = kAddOn2Name;
const std::string AppConfig::ModName2ARA = kAddOn2Name;
const std::string AppConfig::ModName3EN = kAddOn3Name;
const std::string AppConfig::ModName3RU = kAddOn3Name;
const std::string AppConfig::ModName3ESP = kAddOn3Name;
const std::string AppConfig::ModName3POR = kAddOn3Name;
const std::string AppConfig::ModName3ARA = kAddOn3Name;
// Add-on 4 has its own literal for each language, so a rename takes five edits here and five more
// in its first description paragraphs, which repeat the name.
const std::string AppConfig::ModName4EN = "Magic Wands";
// size() counts bytes, not letters: these 16 Cyrillic letters take two bytes each in UTF-8, which
// with the space makes 33. Cutting the string at an arbitrary index can split a letter.
const std::string AppConfig::ModName4RU = "Волшебные палочки";
const std::string AppConfig::ModName4ESP = "Varitas mágicas";
const std::string AppConfig::ModName4POR = "Varinhas mágicas";
const std::string AppConfig::ModName4ARA = "العصي السحرية";

// NOTE: the first paragraphs of add-ons 1, 2 and 3 end in one space, and the Arabic paragraphs
// of add-ons 1 and 3 hold the English text; screens show the texts exactly as stored.

const std::string AppConfig::AboutModeEN1 =
    "Dragon Mounts adds four kinds of dragons to your world: fire, ice, forest and ender "
    "dragons. Each one has its own spawn egg in the creative inventory, so you can bring a "
    "dragon into any world at once. ";
// Adjacent literals are joined with nothing between them, so each piece needs its own space before
// the closing quote; without it the last word would run into the next piece.
const std::string AppConfig::AboutModeRU1 =
    "Dragon Mounts добавляет в ваш мир четыре вида драконов: огненных, ледяных, лесных и "
    "драконов Края. У каждого есть своё яйцо призыва в творческом инвентаре, так что дракона "
    "можно сразу поселить в любом мире. ";
const std::string AppConfig::AboutModeSpanish1 =
    "Dragon Mounts añade cuatro tipos de dragones a tu mundo: de fuego, de hielo, del bosque "
    "y del End. Cada uno tiene su propio huevo generador en el inventario creativo, así que "
    "puedes llevar un dragón a cualquier mundo al instante. ";
const std::string AppConfig::AboutModePortuguese1 =
    "Dragon Mounts adiciona quatro tipos de dragões ao seu mundo: de fogo, de gelo, da "
    "floresta e do End. Cada um tem o seu próprio ovo gerador no inventário criativo, então "
    "você pode levar um dragão para qualquer mundo na hora. ";
// Copies the English string, which works because the strings of one source file are built from top
// to bottom and AboutModeEN1 stands above. Placed before it, this line would read a string not yet
// constructed. An edit to the English text therefore changes the Arabic field as well.
const std::string AppConfig::AboutModeArabic1 = AppConfig::AboutModeEN1;
// Has no trailing space, while the first paragraph ends in one, so joining the two directly gives
// "at once. Feed a dragon".
const std::string AppConfig::AboutModeEN1_2 =
    "Feed a dragon raw fish to tame it, then climb on its back and ride it across the land. "
    "The add-on contains a behaviour pack and a resource pack: activate both in your world's "
    "settings before you start playing.";
const std::string AppConfig::AboutModeRU1_2 =
    "Кормите дракона сырой рыбой, чтобы приручить его, а затем садитесь ему на спину и "
    "путешествуйте верхом. Дополнение состоит из набора параметров поведения и набора "
    "ресурсов: включите оба в настройках мира перед началом игры.";
const std::string AppConfig::AboutModeSpanish1_2 =
    "Alimenta a un dragón con pescado crudo para domesticarlo, luego súbete a su lomo y "
    "recorre el mundo montado en él. El complemento incluye un paquete de comportamiento y "
    "un paquete de recursos: activa ambos en la configuración del mundo antes de empezar a "
    "jugar.";
const std::string AppConfig::AboutModePortuguese1_2 =
    "Alimente um dragão com peixe cru para domesticá-lo, depois suba nas costas dele e "
    "percorra o mundo montado nele. O complemento inclui um pacote de comportamento e um "
    "pacote de recursos: ative os dois nas configurações do mundo antes de começar a jogar.";
const std::string AppConfig::AboutModeArabic1_2 = AppConfig::AboutModeEN1_2;

// NOTE: the Arabic text of add-on 2 breaks one sentence later: its first paragraph also carries
// the sentence that opens the second paragraph in the other languages.

const std::string AppConfig::AboutModeEN2 =
    "Furniture Plus brings two pieces of furniture to your builds: an oak table and a stool "
    "with a red cushion. Both are crafted at a crafting table from ordinary materials: oak "
    "planks, sticks and red wool. ";
// The add-on's name is typed into the paragraph, not taken from kAddOn2Name, so a rename there
// leaves this text and its translations unchanged.
const std::string AppConfig::AboutModeRU2 =
    "Furniture Plus добавляет в ваши постройки два предмета мебели: дубовый стол и табурет с "
    "красной подушкой. Оба создаются на верстаке из обычных материалов: дубовых досок, палок "
    "и красной шерсти. ";
const std::string AppConfig::AboutModeSpanish2 =
    "Furniture Plus trae dos muebles a tus construcciones: una mesa de roble y un taburete "
    "con un cojín rojo. Ambos se fabrican en una mesa de trabajo con materiales comunes: "
    "tablones de roble, palos y lana roja. ";
const std::string AppConfig::AboutModePortuguese2 =
    "Furniture Plus traz dois móveis para as suas construções: uma mesa de carvalho e um "
    "banquinho com uma almofada vermelha. Os dois são fabricados em uma bancada de trabalho "
    "com materiais comuns: tábuas de carvalho, gravetos e lã vermelha. ";
// The Latin name sits among Arabic letters. The bytes are stored in reading order and the
// right-to-left arrangement is made on display, so an editor may show parts of a line in another
// order than the file holds them.
const std::string AppConfig::AboutModeArabic2 =
    "يضيف Furniture Plus إلى مبانيك قطعتين من الأثاث: طاولة من خشب البلوط ومقعدًا صغيرًا "
    "بوسادة حمراء. تُصنع القطعتان على طاولة الصناعة من مواد عادية: ألواح خشب البلوط والعصي "
    "والصوف الأحمر. ستجدهما في مخزون الوضع الإبداعي، أو اصنعهما وضعهما في أي مكان في منزلك "
    "أو حديقتك أو متجرك. ";
const std::string AppConfig::AboutModeEN2_2 =
    "Find them in the creative inventory or craft them, and place them anywhere in your "
    "house, your garden or your shop. The add-on contains a behaviour pack and a resource "
    "pack: activate both in your world's settings.";
const std::string AppConfig::AboutModeRU2_2 =
    "Найдите их в творческом инвентаре или создайте сами и ставьте где угодно: в доме, в "
    "саду или в лавке. Дополнение состоит из набора параметров поведения и набора ресурсов: "
    "включите оба в настройках мира.";
const std::string AppConfig::AboutModeSpanish2_2 =
    "Encuéntralos en el inventario creativo o fabrícalos, y colócalos donde quieras: en tu "
    "casa, en tu jardín o en tu tienda. El complemento incluye un paquete de comportamiento "
    "y un paquete de recursos: activa ambos en la configuración del mundo.";
const std::string AppConfig::AboutModePortuguese2_2 =
    "Encontre-os no inventário criativo ou fabrique-os e coloque-os onde quiser: na sua "
    "casa, no seu jardim ou na sua loja. O complemento inclui um pacote de comportamento e "
    "um pacote de recursos: ative os dois nas configurações do mundo.";
// Holds just the sentence about the two packs, because the one on finding and placing the
// furniture is already in AboutModeArabic2. Moving that sentence means editing both strings, or it
// appears twice or is lost.
const std::string AppConfig::AboutModeArabic2_2 =
    "تتضمن الإضافة حزمة سلوك وحزمة موارد: فعّل الحزمتين في إعدادات العالم.";

// The five heroes listed here match the five images Skin1 to Skin5. A change to the set has to be
// repeated in the Russian, Spanish and Portuguese texts; the Arabic field follows by itself.
const std::string AppConfig::AboutModeEN3 =
    "Pixel Heroes Skin Pack contains five hand-drawn hero skins: a knight, an explorer, a "
    "mage, a robot and a ninja. Each skin is drawn in crisp pixel art and works in both "
    "single-player and multiplayer games. ";
const std::string AppConfig::AboutModeRU3 =
    "Pixel Heroes Skin Pack содержит пять нарисованных вручную скинов героев: рыцаря, "
    "исследователя, мага, робота и ниндзя. Каждый скин выполнен в чётком пиксельном стиле и "
    "работает как в одиночной, так и в сетевой игре. ";
const std::string AppConfig::AboutModeSpanish3 =
    "Pixel Heroes Skin Pack contiene cinco aspectos de héroes dibujados a mano: un "
    "caballero, un explorador, un mago, un robot y un ninja. Cada aspecto tiene un nítido "
    "estilo pixel art y funciona tanto en partidas individuales como en multijugador. ";
const std::string AppConfig::AboutModePortuguese3 =
    "Pixel Heroes Skin Pack contém cinco skins de heróis desenhadas à mão: um cavaleiro, um "
    "explorador, um mago, um robô e um ninja. Cada skin tem um visual nítido em pixel art e "
    "funciona tanto no modo um jogador quanto no multijogador. ";
// Must stay below AboutModeEN3, which it copies during start-up.
const std::string AppConfig::AboutModeArabic3 = AppConfig::AboutModeEN3;
const std::string AppConfig::AboutModeEN3_2 =
    "After installing, open the game, go to the Dressing Room and choose the pack under Classic "
    "Skins. Pick a hero, tap Equip and show your new look to your friends.";
// The marks « and » are ordinary UTF-8 characters and need no backslash, whereas a plain double
// quote would end the literal.
const std::string AppConfig::AboutModeRU3_2 =
    "После установки запустите игру, откройте гардеробную и выберите набор в разделе "
    "«Классические скины». Выберите героя, нажмите «Надеть» и покажите друзьям свой новый образ.";
const std::string AppConfig::AboutModeSpanish3_2 =
    "Después de instalarlo, abre el juego, ve al vestidor y elige el paquete en «Aspectos "
    "clásicos». Escoge un héroe, toca «Equipar» y muestra tu nuevo estilo a tus amigos.";
const std::string AppConfig::AboutModePortuguese3_2 =
    "Depois de instalar, abra o jogo, vá ao provador e escolha o pacote em «Skins clássicas». "
    "Escolha um herói, toque em «Equipar» e mostre o seu novo visual aos amigos.";
const std::string AppConfig::AboutModeArabic3_2 = AppConfig::AboutModeEN3_2;

// Ends without a space in all five languages, unlike the first paragraphs of add-ons 1 to 3, so
// code that joins it to the second paragraph has to supply a separator.
const std::string AppConfig::AboutModeEN4 =
    "Magic Wands adds two wands to the game: a fire wand and an ice wand. Craft the fire "
    "wand from two sticks and blaze powder and the ice wand from two sticks and a snowball; "
    "each one shimmers with an enchanted glow in your hand.";
const std::string AppConfig::AboutModeRU4 =
    "Дополнение «Волшебные палочки» добавляет в игру две палочки: огненную и ледяную. "
    "Огненную палочку можно создать из двух палок и огненного порошка, а ледяную — из двух "
    "палок и снежка; каждая мерцает в руке волшебным сиянием.";
const std::string AppConfig::AboutModeSpanish4 =
    "El complemento Varitas mágicas añade dos varitas al juego: una varita de fuego y una "
    "varita de hielo. Fabrica la de fuego con dos palos y polvo de blaze, y la de hielo con "
    "dos palos y una bola de nieve; cada una brilla en tu mano con un resplandor encantado.";
const std::string AppConfig::AboutModePortuguese4 =
    "O complemento Varinhas mágicas adiciona duas varinhas ao jogo: uma varinha de fogo e "
    "uma varinha de gelo. Fabrique a de fogo com dois gravetos e pó de blaze, e a de gelo "
    "com dois gravetos e uma bola de neve; cada uma reluz na sua mão com um brilho "
    "encantado.";
// A translation of its own, not a copy of the English, so a changed recipe must be edited here
// too: two sticks with blaze powder for fire, two sticks with a snowball for ice.
const std::string AppConfig::AboutModeArabic4 =
    "تضيف إضافة «العصي السحرية» إلى اللعبة عصوين: عصا النار وعصا الجليد. اصنع عصا النار من "
    "عودين ومسحوق البليز، وعصا الجليد من عودين وكرة ثلج؛ وتتلألأ كلٌّ منهما في يدك بوهج "
    "سحري.";
const std::string AppConfig::AboutModeEN4_2 =
    "Both wands are in the equipment tab of the creative inventory. The add-on contains a "
    "behaviour pack and a resource pack: activate both in your world's settings before you "
    "start playing.";
const std::string AppConfig::AboutModeRU4_2 =
    "Обе палочки есть в разделе снаряжения творческого инвентаря. Дополнение состоит из "
    "набора параметров поведения и набора ресурсов: включите оба в настройках мира перед "
    "началом игры.";
const std::string AppConfig::AboutModeSpanish4_2 =
    "Encontrarás ambas varitas en la pestaña de equipamiento del inventario creativo. El "
    "complemento incluye un paquete de comportamiento y un paquete de recursos: activa ambos "
    "en la configuración del mundo antes de empezar a jugar.";
const std::string AppConfig::AboutModePortuguese4_2 =
    "As duas varinhas ficam na aba de equipamentos do inventário criativo. O complemento "
    "inclui um pacote de comportamento e um pacote de recursos: ative os dois nas "
    "configurações do mundo antes de começar a jogar.";
const std::string AppConfig::AboutModeArabic4_2 =
    "ستجد العصوين في قسم العتاد في مخزون الوضع الإبداعي. تتضمن الإضافة حزمة سلوك وحزمة "
    "موارد: فعّل الحزمتين في إعدادات العالم قبل أن تبدأ اللعب.";

// Copied from the generated header at start-up, so a different value takes a new build. find()
// knows the field under exactly this spelling.
const std::string AppConfig::ironsourse = build_settings::kAdsAppKey;
const std::string AppConfig::privacyPolicyURL = build_settings::kPrivacyPolicyUrl;

// The extension follows the content: .mcaddon bundles several packs, as add-ons 1, 2 and 4 do with
// behaviour and resources, while .mcpack on the skins holds a single pack.
const std::string AppConfig::FileName1 = "dragon_mounts.mcaddon";
const std::string AppConfig::FileName2 = "furniture_plus.mcaddon";
const std::string AppConfig::FileName3 = "pixel_heroes_skins.mcpack";
const std::string AppConfig::FileName4 = "magic_wands.mcaddon";

// The name serves both the packaged image and its gallery copy, so a rename here must be matched
// in the assets folder and changes what the user sees in the gallery.
const std::string AppConfig::Skin1 = "skin1.png";
const std::string AppConfig::Skin2 = "skin2.png";
const std::string AppConfig::Skin3 = "skin3.png";
const std::string AppConfig::Skin4 = "skin4.png";
const std::string AppConfig::Skin5 = "skin5.png";
// NOTE: the sixth skin's name is the bare extension; no screen ever selects a sixth skin.
const std::string AppConfig::Skin6 = ".png";

// Builds the list on the first call and returns the same vector from then on; C++ lets one thread
// build it while others wait. The values are copies taken at that moment, so the first call must
// come after this file's strings have been constructed.
const std::vector<AppConfigField>& AppConfig::fields() {
// Stringising the member keeps each listed name identical to the field it reads.
#define APP_CONFIG_TEXT(field) AppConfigField{#field, field},
// A bool cannot initialise the std::string value, so flags need this second macro: TESTADS becomes
// {"TESTADS", "false"}. The name is a view of the literal made by #field, which lasts as long as
// the program.
#define APP_CONFIG_FLAG(field) AppConfigField{#field, field ? "true" : "false"},
  // Expands to 80 entries, 79 texts and one flag, each followed by a comma; a braced list accepts
  // the one after the last. A member added to the struct but not to ADDON_APP_CONFIG_FIELDS would
  // compile and be absent here.
  static const std::vector<AppConfigField> kFields{
      ADDON_APP_CONFIG_FIELDS(APP_CONFIG_TEXT, APP_CONFIG_FLAG)};
#undef APP_CONFIG_TEXT
#undef APP_CONFIG_FLAG
  return kFields;
}

// Walks the list from the front and compares whole names, case included. find("ModName1") passes
// the three colours and stops at the fourth entry, whose value is "1"; "ModName1EN" is a different
// name and does not match. find("TESTADS") gives a pointer to the text "false", so test the text
// for a flag, not the pointer.
const std::string* AppConfig::find(std::string_view name) {
  const auto& all = fields();
  const auto it = std::find_if(all.begin(), all.end(),
                               [name](const AppConfigField& field) { return field.name == name; });
  // Points into the static list, which does not change once built, so the caller may keep the
  // pointer while the program runs and must not delete it.
  return it == all.end() ? nullptr : &it->value;
}

}  // namespace app
