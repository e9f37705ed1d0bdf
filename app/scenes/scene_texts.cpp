// The layouts' words. Arabic texts name the game in Arabic script: a line mixing scripts is
// drawn in one direction, which would show a Latin word backwards.
#include "app/scenes/scene_texts.hpp"

#include "app/catalogue/app_config.hpp"

namespace app::scene_texts {

// English, Russian, Spanish, Portuguese, Arabic.
const LocalisedTexts kAppName{"Add-ons for Minecraft", "Аддоны для Minecraft",
                              "Complementos para Minecraft", "Complementos para Minecraft",
                              "إضافات ماينكرافت"};
// The language of each string is given by its position alone, so two swapped strings would still
// compile and show the wrong language.
const LocalisedTexts kSplashSubtitle{"Add-ons, skins and more", "Аддоны, скины и многое другое",
                                     "Complementos, aspectos y más", "Complementos, skins e mais",
                                     "إضافات وسكنات والمزيد"};
// The second splash scene shows this where the first shows kSplashSubtitle; the rest of their
// layout is shared.
const LocalisedTexts kSplash1Subtitle{"Getting everything ready", "Всё почти готово",
                                      "Preparándolo todo", "Preparando tudo", "جارٍ تجهيز كل شيء"};
// Both splash scenes draw this at size 48 in a rectangle 600 wide, so a longer wording has to be
// checked against that width.
const LocalisedTexts kLoading{"Loading...", "Загрузка...", "Cargando...", "Carregando...",
                              "جارٍ التحميل..."};
// The numbers are written out in each language and not computed. The four add-ons match the four
// names in add_on_name, so a change there means rewording all five strings.
const LocalisedTexts kHomeCaption{
    "Four hand-picked add-ons, five skins", "Четыре отборных аддона и пять скинов",
    "Cuatro complementos elegidos y cinco aspectos", "Quatro complementos escolhidos e cinco skins",
    "أربع إضافات مختارة وخمسة سكنات"};

const LocalisedTexts kAddOns{"Add-ons", "Аддоны", "Complementos", "Complementos", "الإضافات"};
const LocalisedTexts kSkins{"Skins", "Скины", "Aspectos", "Skins", "السكنات"};
const LocalisedTexts kRateUs{"Rate us", "Оценить", "Valóranos", "Avalie-nos", "قيّمنا"};
const LocalisedTexts kShare{"Share", "Поделиться", "Compartir", "Compartilhar", "مشاركة"};
// The Russian is the single word for confidentiality, shorter than a literal "privacy policy".
const LocalisedTexts kPrivacyPolicy{"Privacy policy", "Конфиденциальность",
                                    "Política de privacidad", "Política de privacidade",
                                    "سياسة الخصوصية"};
const LocalisedTexts kExit{"Exit", "Выход", "Salir", "Sair", "خروج"};
const LocalisedTexts kBack{"Back", "Назад", "Atrás", "Voltar", "رجوع"};

const LocalisedTexts kAddOnListCaption{
    "Tap an add-on to see it", "Нажмите на аддон, чтобы открыть", "Toca un complemento para verlo",
    "Toque em um complemento para vê-lo", "اضغط على إضافة لعرضها"};
// Singular, for one add-on, where kAddOns is the plural for the list.
const LocalisedTexts kAddOnTitle{"Add-on", "Аддон", "Complemento", "Complemento", "الإضافة"};
const LocalisedTexts kAboutTitle{"About the add-on", "Об аддоне", "Sobre el complemento",
                                 "Sobre o complemento", "عن الإضافة"};
const LocalisedTexts kDownload{"Download", "Скачать", "Descargar", "Baixar", "تنزيل"};
// The Russian says "more details", so this suits a button that tells more about one thing, not one
// that loads more items.
const LocalisedTexts kMore{"More", "Подробнее", "Más", "Mais", "المزيد"};

const LocalisedTexts kDragToScroll{"Drag to scroll", "Потяните, чтобы прокрутить",
                                   "Arrastra para desplazar", "Arraste para rolar", "اسحب للتمرير"};
const LocalisedTexts kAddToMinecraft{"Add to Minecraft", "Добавить в Minecraft",
                                     "Añadir a Minecraft", "Adicionar ao Minecraft",
                                     "أضف إلى ماينكرافت"};
// The sides of the character in the preview's still pictures.
const LocalisedTexts kFrontSide{"Front", "Спереди", "Frente", "Frente", "الأمام"};
// Not interchangeable with kBack, although the English is the same: that one means going back,
// this one the rear of the character, and the other four languages use different words for the
// two.
const LocalisedTexts kBackSide{"Back", "Сзади", "Espalda", "Costas", "الخلف"};
const LocalisedTexts kSaveToGallery{"Save to gallery", "Сохранить в галерею", "Guardar en galería",
                                    "Salvar na galeria", "حفظ في المعرض"};
const LocalisedTexts kNext{"Next", "Далее", "Siguiente", "Próximo", "التالي"};
const LocalisedTexts kPreview{"Preview", "Просмотр", "Vista previa", "Visualizar", "معاينة"};
const LocalisedTexts kPreviewTitle{"Skin preview", "Просмотр скина", "Vista del aspecto",
                                   "Visualizar skin", "معاينة السكن"};
// Promises that the video leads to the save, as kWatchToSave does, so the two have to change
// together.
const LocalisedTexts kPreviewCaption{
    "Watch a short video to save this skin to your gallery.",
    "Посмотрите короткое видео, чтобы сохранить этот скин в галерею.",
    "Mira un vídeo corto para guardar este aspecto en tu galería.",
    "Assista a um vídeo curto para salvar esta skin na sua galeria.",
    "شاهد فيديو قصيرًا لحفظ هذا السكن في معرضك."};
// The Russian, Spanish and Portuguese are cut down to "(watch) video and save", which keeps them
// short enough for a label.
const LocalisedTexts kWatchToSave{"Watch a video to save", "Видео и сохранить",
                                  "Ver vídeo y guardar", "Ver vídeo e salvar", "شاهد فيديو للحفظ"};

const LocalisedTexts kInstallingTitle{"Installing", "Установка", "Instalando", "Instalando",
                                      "جارٍ التثبيت"};
const LocalisedTexts kInstall{"Install", "Установить", "Instalar", "Instalar", "تثبيت"};
const LocalisedTexts kReadyTitle{"Ready to install", "Готово к установке", "Listo para instalar",
                                 "Pronto para instalar", "جاهز للتثبيت"};
// Quotes the wording of kInstall in each language, for instance "Tap Install" and "Toca Instalar".
// Rewording kInstall means rewording this too, or the caption names a button that is not there.
const LocalisedTexts kReadyCaption{"Tap Install to open the add-on in Minecraft.",
                                   "Нажмите «Установить», чтобы открыть аддон в Minecraft.",
                                   "Toca Instalar para abrir el complemento en Minecraft.",
                                   "Toque em Instalar para abrir o complemento no Minecraft.",
                                   "اضغط تثبيت لفتح الإضافة في ماينكرافت."};
const LocalisedTexts kGateTitle{"Get the add-on", "Получить аддон", "Obtener el complemento",
                                "Obter o complemento", "احصل على الإضافة"};
// Describes two choices, installing at once or watching a video first, which kInstallNow and
// kWatchToInstall word as labels.
const LocalisedTexts kGateCaption{"Install it now, or watch a short video to support us.",
                                  "Установите сейчас или посмотрите видео, чтобы поддержать нас.",
                                  "Instálalo ahora o mira un vídeo corto para apoyarnos.",
                                  "Instale agora ou assista a um vídeo curto para nos apoiar.",
                                  "ثبّتها الآن أو شاهد فيديو قصيرًا لدعمنا."};
const LocalisedTexts kInstallNow{"Install now", "Установить сейчас", "Instalar ahora",
                                 "Instalar agora", "ثبّت الآن"};
// The Spanish and Portuguese are rightly identical: Spanish "y" turns into "e" before the i sound
// of "instalar", unlike in kWatchToSave, where "y guardar" stays.
const LocalisedTexts kWatchToInstall{"Watch a video to install", "Видео и установить",
                                     "Ver vídeo e instalar", "Ver vídeo e instalar",
                                     "شاهد فيديو للتثبيت"};

const LocalisedTexts kRateQuestion{
    "Do you like the app? Rate it!", "Вам нравится приложение? Оцените его!",
    "¿Te gusta la app? ¡Valórala!", "Gostou do app? Avalie!", "هل أعجبك التطبيق؟ قيّمه!"};
const LocalisedTexts kClose{"Close", "Закрыть", "Cerrar", "Fechar", "إغلاق"};
const LocalisedTexts kRateInStore{"Rate in the store", "Оценить в магазине", "Valorar en la tienda",
                                  "Avaliar na loja", "قيّم في المتجر"};
const LocalisedTexts kNotNow{"Not now", "Не сейчас", "Ahora no", "Agora não", "ليس الآن"};

// {name} must be spelled exactly so in every language, because with() looks for the literal
// characters and otherwise leaves the braces on the screen. Each language may put it wherever its
// grammar needs it, but once only, since with() replaces just the first.
const LocalisedTexts kInstallingMessage{
    "Installing {name}… open Minecraft to finish",
    "Установка {name}… откройте Minecraft, чтобы завершить",
    "Instalando {name}… abre Minecraft para terminar",
    "Instalando {name}… abra o Minecraft para concluir",
    "جارٍ تثبيت {name}… افتح ماينكرافت لإكمال التثبيت",
};
const LocalisedTexts kOpenInMinecraft{"Open in Minecraft", "Открыть в Minecraft",
                                      "Abrir en Minecraft", "Abrir no Minecraft",
                                      "افتح في ماينكرافت"};
// The badge of an add-on the game already holds.
const LocalisedTexts kInMinecraft{"In Minecraft \u2713", "В Minecraft \u2713",
                                  "En Minecraft \u2713", "No Minecraft \u2713",
                                  "في ماينكرافت \u2713"};
// Stands for the name when no add-on is selected.
const LocalisedTexts kTheAddOn{"the add-on", "дополнения", "el complemento", "o complemento",
                               "الإضافة"};

// The result is a reference, so nothing is copied here. The table holds the addresses of the
// AppConfig strings and not their text, so a name is read afresh through the pointer on each call.
const std::string& add_on_name(int n) {
  // Names stay English on every screen; the translated name fields are read by none.
  static const std::string* const kNames[] = {&AppConfig::ModName1EN, &AppConfig::ModName2EN,
                                              &AppConfig::ModName3EN, &AppConfig::ModName4EN};
  // The range is tested before the table is indexed: 1 gives kNames[0], 4 gives kNames[3], and 0,
  // 5 or a negative number gives the fallback. A fifth add-on needs both a new entry and a new
  // limit. The fallback is worded for use inside a sentence: its Russian is in the genitive, as
  // kInstallingMessage requires after its first word, so it would read wrongly as a title.
  return n >= 1 && n <= 4 ? *kNames[n - 1] : pick_by_language(kTheAddOn);
}

// Pass one of the lasting constants and not a temporary LocalisedTexts, since the result is a
// reference that may be read long after the call.
const std::string& local(const LocalisedTexts& texts) {
  return pick_by_language(texts);
}

// Works on a copy, so the shared constants stay untouched. With "{name}" and "Sky", "Installing
// {name}…" becomes "Installing Sky…". A text without the placeholder comes back unchanged, with no
// error. An empty placeholder is found at position 0, so the value would be put in front. To fill
// two different placeholders, call it again on the result; a value that itself contains the second
// placeholder would then be altered too.
std::string with(const std::string& text, const std::string& placeholder,
                 const std::string& value) {
  std::string out = text;
  if (const auto at = out.find(placeholder); at != std::string::npos) {
    // In a sentence read from the right the value is isolated (U+2068 ... U+2069), so a Latin
    // name cannot carry the words and punctuation beside it into its own direction.
    out.replace(at, placeholder.size(),
                reads_right_to_left() ? "\u2068" + value + "\u2069" : value);
  }
  return out;
}

// This list is kept by hand in the order of the definitions. A new text has to be added here as
// well, because nothing else ties the two together and the font check would pass over its
// characters. The English names from add_on_name live in AppConfig and are not part of it, nor are
// values filled in by with().
const std::vector<const LocalisedTexts*>& all() {
  // Built once, on the first call, and shared by later callers. It stores addresses only, so the
  // entries stay valid for as long as the constants do.
  static const std::vector<const LocalisedTexts*> texts{
      &kAppName,
      &kSplashSubtitle,
      &kSplash1Subtitle,
      &kLoading,
      &kHomeCaption,
      &kAddOns,
      &kSkins,
      &kRateUs,
      &kShare,
      &kPrivacyPolicy,
      &kExit,
      &kBack,
      &kAddOnListCaption,
      &kAddOnTitle,
      &kAboutTitle,
      &kDownload,
      &kMore,
      &kDragToScroll,
      &kAddToMinecraft,
      &kFrontSide,
      &kBackSide,
      &kSaveToGallery,
      &kNext,
      &kPreview,
      &kPreviewTitle,
      &kPreviewCaption,
      &kWatchToSave,
      &kInstallingTitle,
      &kInstall,
      &kReadyTitle,
      &kReadyCaption,
      &kGateTitle,
      &kGateCaption,
      &kInstallNow,
      &kWatchToInstall,
      &kRateQuestion,
      &kClose,
      &kRateInStore,
      &kNotNow,
      &kInstallingMessage,
      &kOpenInMinecraft,
      &kInMinecraft,
      &kTheAddOn,
  };
  return texts;
}

}  // namespace app::scene_texts
