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
constexpr const char* kAddOn2Name = "Furniture Plus";
constexpr const char* kAddOn3Name = "Pixel Heroes Skin Pack";

}  // namespace

const std::string AppConfig::ButtonColor = "#06723E";
const std::string AppConfig::TitleColor = "#D9412A";
const std::string AppConfig::ButtonTextColor = "#9DFBCF";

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
const std::string AppConfig::ModName4EN = "Magic Wands";
const std::string AppConfig::ModName4RU = "Волшебные палочки";
const std::string AppConfig::ModName4ESP = "Varitas mágicas";
const std::string AppConfig::ModName4POR = "Varinhas mágicas";
const std::string AppConfig::ModName4ARA = "العصي السحرية";

// NOTE: the first paragraphs of add-ons 1, 2 and 3 end in one space, and the Arabic paragraphs
// of add-ons 1 and 3 hold the English text; screens show the texts exactly as stored.

const std::string AppConfig::AboutModeEN1 =
    "Dragon Mounts adds four kinds of dragons to your world: fire, ice, forest and ender "
    "dragons. Find a dragon nest high in the mountains, take an egg and keep it next to a "
    "campfire until your hatchling breaks out. ";
const std::string AppConfig::AboutModeRU1 =
    "Dragon Mounts добавляет в ваш мир четыре вида драконов: огненных, ледяных, лесных и "
    "драконов Края. Найдите гнездо дракона высоко в горах, возьмите яйцо и держите его у "
    "костра, пока из него не вылупится дракончик. ";
const std::string AppConfig::AboutModeSpanish1 =
    "Dragon Mounts añade cuatro tipos de dragones a tu mundo: de fuego, de hielo, del bosque y "
    "del End. Encuentra un nido de dragón en lo alto de las montañas, toma un huevo y mantenlo "
    "junto a una fogata hasta que nazca tu cría. ";
const std::string AppConfig::AboutModePortuguese1 =
    "Dragon Mounts adiciona quatro tipos de dragões ao seu mundo: de fogo, de gelo, da floresta "
    "e do End. Encontre um ninho de dragão no alto das montanhas, pegue um ovo e mantenha-o "
    "perto de uma fogueira até o filhote nascer. ";
const std::string AppConfig::AboutModeArabic1 = AppConfig::AboutModeEN1;
const std::string AppConfig::AboutModeEN1_2 =
    "Feed your young dragon raw fish to tame it, and once it is fully grown, put a saddle on it "
    "and fly across the sky. The add-on contains a behaviour pack and a resource pack: "
    "activate both in your world's settings before you start playing.";
const std::string AppConfig::AboutModeRU1_2 =
    "Кормите дракончика сырой рыбой, чтобы приручить его, а когда он вырастет, наденьте на "
    "него седло и летайте по небу. Дополнение состоит из набора параметров поведения и набора "
    "ресурсов: включите оба в настройках мира перед началом игры.";
const std::string AppConfig::AboutModeSpanish1_2 =
    "Alimenta a tu dragón con pescado crudo para domesticarlo y, cuando sea adulto, ponle una "
    "silla de montar para volar por el cielo. El complemento incluye un paquete de "
    "comportamiento y un paquete de recursos: activa ambos en la configuración del mundo antes "
    "de empezar a jugar.";
const std::string AppConfig::AboutModePortuguese1_2 =
    "Alimente o seu dragão com peixe cru para domesticá-lo e, quando ele crescer, coloque uma "
    "sela nele para voar pelo céu. O complemento inclui um pacote de comportamento e um pacote "
    "de recursos: ative os dois nas configurações do mundo antes de começar a jogar.";
const std::string AppConfig::AboutModeArabic1_2 = AppConfig::AboutModeEN1_2;

// NOTE: the Arabic text of add-on 2 breaks one sentence later: its first paragraph also carries
// the sentence that opens the second paragraph in the other languages.

const std::string AppConfig::AboutModeEN2 =
    "Furniture Plus brings more than sixty pieces of furniture to your builds: chairs, tables, "
    "sofas, lamps, shelves and a complete kitchen. Every piece is crafted at a crafting table "
    "from ordinary materials such as planks, wool and iron ingots. ";
const std::string AppConfig::AboutModeRU2 =
    "Furniture Plus добавляет в ваши постройки более шестидесяти предметов мебели: стулья, "
    "столы, диваны, лампы, полки и целую кухню. Каждый предмет создаётся на верстаке из обычных "
    "материалов, таких как доски, шерсть и железные слитки. ";
const std::string AppConfig::AboutModeSpanish2 =
    "Furniture Plus trae más de sesenta muebles a tus construcciones: sillas, mesas, sofás, "
    "lámparas, estantes y una cocina completa. Cada mueble se fabrica en una mesa de trabajo con "
    "materiales comunes como tablones, lana y lingotes de hierro. ";
const std::string AppConfig::AboutModePortuguese2 =
    "Furniture Plus traz mais de sessenta móveis para as suas construções: cadeiras, mesas, "
    "sofás, luminárias, prateleiras e uma cozinha completa. Cada móvel é fabricado em uma "
    "bancada de trabalho com materiais comuns, como tábuas, lã e barras de ferro. ";
const std::string AppConfig::AboutModeArabic2 =
    "يضيف Furniture Plus إلى مبانيك أكثر من ستين قطعة أثاث، منها الكراسي والطاولات والأرائك "
    "والمصابيح والرفوف ومطبخ كامل. تُصنع كل قطعة على طاولة الصناعة من مواد عادية مثل الألواح "
    "الخشبية والصوف وسبائك الحديد. اجلس على الكراسي والأرائك، وشغّل المصابيح وأطفئها بلمسة "
    "واحدة، واحفظ الطعام في الثلاجة. ";
const std::string AppConfig::AboutModeEN2_2 =
    "Sit on chairs and sofas, switch lamps on and off with a single tap, and keep food in the "
    "fridge. Place the furniture anywhere and turn it to face the way you need.";
const std::string AppConfig::AboutModeRU2_2 =
    "Садитесь на стулья и диваны, включайте и выключайте лампы одним касанием и храните еду в "
    "холодильнике. Ставьте мебель где угодно и поворачивайте её в нужную сторону.";
const std::string AppConfig::AboutModeSpanish2_2 =
    "Siéntate en sillas y sofás, enciende y apaga las lámparas con un solo toque y guarda comida "
    "en el refrigerador. Coloca los muebles donde quieras y gíralos hacia el lado que necesites.";
const std::string AppConfig::AboutModePortuguese2_2 =
    "Sente-se em cadeiras e sofás, acenda e apague as luminárias com um só toque e guarde comida "
    "na geladeira. Coloque os móveis onde quiser e gire-os para o lado que precisar.";
const std::string AppConfig::AboutModeArabic2_2 =
    "ضع الأثاث في أي مكان وأدِره ليواجه الاتجاه الذي تريده.";

const std::string AppConfig::AboutModeEN3 =
    "Pixel Heroes Skin Pack contains five hand-drawn hero skins: a knight, an archer, a wizard, "
    "a ninja and a space explorer. Each skin is drawn in crisp pixel art and works in both "
    "single-player and multiplayer games. ";
const std::string AppConfig::AboutModeRU3 =
    "Pixel Heroes Skin Pack содержит пять нарисованных вручную скинов героев: рыцаря, лучника, "
    "волшебника, ниндзя и космического исследователя. Каждый скин выполнен в чётком пиксельном "
    "стиле и работает как в одиночной, так и в сетевой игре. ";
const std::string AppConfig::AboutModeSpanish3 =
    "Pixel Heroes Skin Pack contiene cinco aspectos de héroes dibujados a mano: un caballero, un "
    "arquero, un mago, un ninja y un explorador espacial. Cada aspecto tiene un nítido estilo "
    "pixel art y funciona tanto en partidas individuales como en multijugador. ";
const std::string AppConfig::AboutModePortuguese3 =
    "Pixel Heroes Skin Pack contém cinco skins de heróis desenhadas à mão: um cavaleiro, um "
    "arqueiro, um mago, um ninja e um explorador espacial. Cada skin tem um visual nítido em "
    "pixel art e funciona tanto no modo um jogador quanto no multijogador. ";
const std::string AppConfig::AboutModeArabic3 = AppConfig::AboutModeEN3;
const std::string AppConfig::AboutModeEN3_2 =
    "After installing, open the game, go to the Dressing Room and choose the pack under Classic "
    "Skins. Pick a hero, tap Equip and show your new look to your friends.";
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

const std::string AppConfig::AboutModeEN4 =
    "Magic Wands adds twelve wands to the game, each with its own spell: fireballs, lightning, "
    "healing, levitation and more. Craft a wand from a stick and a gem such as an emerald, an "
    "amethyst shard or a diamond, then hold it and tap the screen to cast its spell.";
const std::string AppConfig::AboutModeRU4 =
    "Дополнение «Волшебные палочки» добавляет в игру двенадцать палочек, у каждой из которых "
    "своё заклинание: огненные шары, молнии, исцеление, левитация и многое другое. Создайте "
    "палочку из палки и драгоценного камня, например изумруда, осколка аметиста или алмаза, "
    "затем возьмите её в руку и коснитесь экрана, чтобы применить заклинание.";
const std::string AppConfig::AboutModeSpanish4 =
    "El complemento Varitas mágicas añade doce varitas al juego, cada una con su propio "
    "hechizo: bolas de fuego, rayos, curación, levitación y mucho más. Fabrica una varita con "
    "un palo y una gema, como una esmeralda, un fragmento de amatista o un diamante; luego "
    "sostenla y toca la pantalla para lanzar su hechizo.";
const std::string AppConfig::AboutModePortuguese4 =
    "O complemento Varinhas mágicas adiciona doze varinhas ao jogo, cada uma com o seu próprio "
    "feitiço: bolas de fogo, raios, cura, levitação e muito mais. Fabrique uma varinha com um "
    "graveto e uma gema, como uma esmeralda, um fragmento de ametista ou um diamante; depois "
    "segure-a e toque na tela para lançar o feitiço.";
const std::string AppConfig::AboutModeArabic4 =
    "تضيف إضافة «العصي السحرية» إلى اللعبة اثنتي عشرة عصًا، لكلٍّ منها تعويذتها الخاصة: كرات "
    "النار والصواعق والشفاء والتحليق وغير ذلك الكثير. اصنع عصًا من عود وجوهرة مثل الزمرد أو "
    "شظية الجمشت أو الألماس، ثم أمسكها والمس الشاشة لإلقاء تعويذتها.";
const std::string AppConfig::AboutModeEN4_2 =
    "Every spell uses mana, shown in a bar above your hotbar, which refills slowly over time. "
    "Drink a mana potion to refill it at once, and combine two wands on an anvil to make their "
    "spells stronger.";
const std::string AppConfig::AboutModeRU4_2 =
    "Каждое заклинание расходует ману: её запас показан полосой над панелью быстрого доступа и "
    "постепенно восстанавливается. Выпейте зелье маны, чтобы сразу восполнить её, и "
    "объединяйте две палочки на наковальне, чтобы усилить их заклинания.";
const std::string AppConfig::AboutModeSpanish4_2 =
    "Cada hechizo consume maná, que se muestra en una barra sobre la barra de acceso rápido y se "
    "recarga poco a poco. Bebe una poción de maná para recargarlo al instante y combina dos "
    "varitas en un yunque para que sus hechizos sean más poderosos.";
const std::string AppConfig::AboutModePortuguese4_2 =
    "Cada feitiço consome mana, mostrada em uma barra acima da barra de acesso rápido, que se "
    "recarrega aos poucos. Beba uma poção de mana para recarregá-la na hora e combine duas "
    "varinhas em uma bigorna para deixar os feitiços mais fortes.";
const std::string AppConfig::AboutModeArabic4_2 =
    "تستهلك كل تعويذة قدرًا من المانا يظهر في شريط فوق شريط الأدوات، ويمتلئ من جديد ببطء مع "
    "مرور الوقت. اشرب جرعة مانا لاستعادتها على الفور، وادمج عصوين على السندان لتصبح تعويذاتهما "
    "أقوى.";

const std::string AppConfig::ironsourse = build_settings::kAdsAppKey;
const std::string AppConfig::privacyPolicyURL = build_settings::kPrivacyPolicyUrl;

const std::string AppConfig::FileName1 = "dragon_mounts.mcaddon";
const std::string AppConfig::FileName2 = "furniture_plus.mcaddon";
const std::string AppConfig::FileName3 = "pixel_heroes_skins.mcpack";
const std::string AppConfig::FileName4 = "magic_wands.mcaddon";

const std::string AppConfig::Skin1 = "skin1.png";
const std::string AppConfig::Skin2 = "skin2.png";
const std::string AppConfig::Skin3 = "skin3.png";
const std::string AppConfig::Skin4 = "skin4.png";
const std::string AppConfig::Skin5 = "skin5.png";
// NOTE: the sixth skin's name is the bare extension; no screen ever selects a sixth skin.
const std::string AppConfig::Skin6 = ".png";

const std::vector<AppConfigField>& AppConfig::fields() {
// Stringising the member keeps each listed name identical to the field it reads.
#define APP_CONFIG_FIELD(field) \
  AppConfigField {              \
#field, field               \
  }
  static const std::vector<AppConfigField> kFields{
      APP_CONFIG_FIELD(ButtonColor),
      APP_CONFIG_FIELD(TitleColor),
      APP_CONFIG_FIELD(ButtonTextColor),
      APP_CONFIG_FIELD(ModName1),
      APP_CONFIG_FIELD(ModName2),
      APP_CONFIG_FIELD(ModName3),
      APP_CONFIG_FIELD(ModName4),
      AppConfigField{"TESTADS", TESTADS ? "true" : "false"},
      APP_CONFIG_FIELD(ModName1EN),
      APP_CONFIG_FIELD(ModName1RU),
      APP_CONFIG_FIELD(ModName1ESP),
      APP_CONFIG_FIELD(ModName1POR),
      APP_CONFIG_FIELD(ModName1ARA),
      APP_CONFIG_FIELD(ModName2EN),
      APP_CONFIG_FIELD(ModName2RU),
      APP_CONFIG_FIELD(ModName2ESP),
      APP_CONFIG_FIELD(ModName2POR),
      APP_CONFIG_FIELD(ModName2ARA),
      APP_CONFIG_FIELD(ModName3EN),
      APP_CONFIG_FIELD(ModName3RU),
      APP_CONFIG_FIELD(ModName3ESP),
      APP_CONFIG_FIELD(ModName3POR),
      APP_CONFIG_FIELD(ModName3ARA),
      APP_CONFIG_FIELD(ModName4EN),
      APP_CONFIG_FIELD(ModName4RU),
      APP_CONFIG_FIELD(ModName4ESP),
      APP_CONFIG_FIELD(ModName4POR),
      APP_CONFIG_FIELD(ModName4ARA),
      APP_CONFIG_FIELD(AboutModeEN1),
      APP_CONFIG_FIELD(AboutModeRU1),
      APP_CONFIG_FIELD(AboutModeSpanish1),
      APP_CONFIG_FIELD(AboutModePortuguese1),
      APP_CONFIG_FIELD(AboutModeArabic1),
      APP_CONFIG_FIELD(AboutModeEN1_2),
      APP_CONFIG_FIELD(AboutModeRU1_2),
      APP_CONFIG_FIELD(AboutModeSpanish1_2),
      APP_CONFIG_FIELD(AboutModePortuguese1_2),
      APP_CONFIG_FIELD(AboutModeArabic1_2),
      APP_CONFIG_FIELD(AboutModeEN2),
      APP_CONFIG_FIELD(AboutModeRU2),
      APP_CONFIG_FIELD(AboutModeSpanish2),
      APP_CONFIG_FIELD(AboutModePortuguese2),
      APP_CONFIG_FIELD(AboutModeArabic2),
      APP_CONFIG_FIELD(AboutModeEN2_2),
      APP_CONFIG_FIELD(AboutModeRU2_2),
      APP_CONFIG_FIELD(AboutModeSpanish2_2),
      APP_CONFIG_FIELD(AboutModePortuguese2_2),
      APP_CONFIG_FIELD(AboutModeArabic2_2),
      APP_CONFIG_FIELD(AboutModeEN3),
      APP_CONFIG_FIELD(AboutModeRU3),
      APP_CONFIG_FIELD(AboutModeSpanish3),
      APP_CONFIG_FIELD(AboutModePortuguese3),
      APP_CONFIG_FIELD(AboutModeArabic3),
      APP_CONFIG_FIELD(AboutModeEN3_2),
      APP_CONFIG_FIELD(AboutModeRU3_2),
      APP_CONFIG_FIELD(AboutModeSpanish3_2),
      APP_CONFIG_FIELD(AboutModePortuguese3_2),
      APP_CONFIG_FIELD(AboutModeArabic3_2),
      APP_CONFIG_FIELD(AboutModeEN4),
      APP_CONFIG_FIELD(AboutModeRU4),
      APP_CONFIG_FIELD(AboutModeSpanish4),
      APP_CONFIG_FIELD(AboutModePortuguese4),
      APP_CONFIG_FIELD(AboutModeArabic4),
      APP_CONFIG_FIELD(AboutModeEN4_2),
      APP_CONFIG_FIELD(AboutModeRU4_2),
      APP_CONFIG_FIELD(AboutModeSpanish4_2),
      APP_CONFIG_FIELD(AboutModePortuguese4_2),
      APP_CONFIG_FIELD(AboutModeArabic4_2),
      APP_CONFIG_FIELD(ironsourse),
      APP_CONFIG_FIELD(privacyPolicyURL),
      APP_CONFIG_FIELD(FileName1),
      APP_CONFIG_FIELD(FileName2),
      APP_CONFIG_FIELD(FileName3),
      APP_CONFIG_FIELD(FileName4),
      APP_CONFIG_FIELD(Skin1),
      APP_CONFIG_FIELD(Skin2),
      APP_CONFIG_FIELD(Skin3),
      APP_CONFIG_FIELD(Skin4),
      APP_CONFIG_FIELD(Skin5),
      APP_CONFIG_FIELD(Skin6),
  };
#undef APP_CONFIG_FIELD
  return kFields;
}

const std::string* AppConfig::find(std::string_view name) {
  const auto& all = fields();
  const auto it = std::find_if(all.begin(), all.end(),
                               [name](const AppConfigField& field) { return field.name == name; });
  return it == all.end() ? nullptr : &it->value;
}

}  // namespace app
