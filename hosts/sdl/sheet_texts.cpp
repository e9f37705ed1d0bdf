// The sheets' words in English, Russian, Spanish, Portuguese and Arabic.
#include "hosts/sdl/sheet_texts.hpp"

#include <array>
#include <stdexcept>
#include <string>

#include "app/catalogue/language.hpp"
#include "platform/device.hpp"
#include "platform/services.hpp"

namespace desktop {
namespace {

// Finds a sheet's words by using the SheetText value as an index into a fixed table, then lets the
// app's language rule pick one of the entry's five variants. Texts with a "{}" go through the
// overload that takes a value, which builds on the plain lookup. The same system language string
// should be given for the words and for sheet_direction(), so that the two agree.
struct Entry {
  SheetText which;
  // Filled by position in the table: English, Russian, Spanish, Portuguese, Arabic. Swapping two
  // strings still compiles and shows the wrong language.
  app::LocalisedTexts texts;
};

// In the order of SheetText, one entry for each.
const std::array<Entry, static_cast<std::size_t>(SheetText::Count)> kTexts{{
    {SheetText::AdvertBadge, {"Ad", "Реклама", "Anuncio", "Anúncio", "إعلان"}},
    {SheetText::Advertisement, {"Advertisement", "Реклама", "Publicidad", "Publicidade", "إعلان"}},
    {SheetText::AdvertisementUpright,
     {"Advert-\nisement", "Рекла-\nма", "Publici-\ndad", "Publici-\ndade", "إعلان"}},
    {SheetText::InterstitialTitle,
     {"Interstitial advert", "Межстраничная реклама", "Anuncio intersticial",
      "Anúncio intersticial", "إعلان بيني"}},
    {SheetText::InterstitialBody,
     {"Tap to visit the advertiser", "Нажмите, чтобы перейти к рекламодателю",
      "Toca para visitar al anunciante", "Toque para visitar o anunciante", "انقر لزيارة المعلن"}},
    {SheetText::CloseCountdown,
     {"You can close this in {} s", "Закрыть можно через {} с", "Puedes cerrarlo en {} s",
      "Você pode fechar em {} s", "يمكنك الإغلاق بعد {} ث"}},
    {SheetText::RewardedTitle,
     {"Rewarded video", "Видео с наградой", "Vídeo con recompensa", "Vídeo premiado",
      "فيديو بمكافأة"}},
    {SheetText::RewardedBody,
     {"Watch to the end for your reward", "Досмотрите до конца, чтобы получить награду",
      "Míralo hasta el final para obtener tu recompensa",
      "Assista até o fim para ganhar sua recompensa", "شاهد حتى النهاية لتحصل على مكافأتك"}},
    {SheetText::RewardCountdown,
     {"Reward in {} s", "Награда через {} с", "Recompensa en {} s", "Recompensa em {} s",
      "المكافأة بعد {} ث"}},
    {SheetText::ConsentTitle,
     {"Your privacy", "Ваша конфиденциальность", "Tu privacidad", "Sua privacidade", "خصوصيتك"}},
    {SheetText::ConsentBody,
     {"We and our partners use your data to show you personalised adverts and to measure how "
      "they perform. If you reject, you still see adverts, but they are not based on your "
      "data.",
      "Мы и наши партнёры используем ваши данные, чтобы показывать вам персонализированную "
      "рекламу и оценивать её эффективность. Если вы откажетесь, реклама останется, но не будет "
      "основана на ваших данных.",
      "Nosotros y nuestros socios usamos tus datos para mostrarte anuncios personalizados y "
      "medir su rendimiento. Si los rechazas, seguirás viendo anuncios, pero no se basarán en "
      "tus datos.",
      "Nós e nossos parceiros usamos seus dados para mostrar anúncios personalizados e medir o "
      "desempenho deles. Se você recusar, continuará vendo anúncios, mas eles não serão "
      "baseados nos seus dados.",
      "نستخدم نحن وشركاؤنا بياناتك لعرض إعلانات مخصصة لك ولقياس أدائها. إذا رفضت، فستظل ترى "
      "إعلانات، لكنها لن تستند إلى بياناتك."}},
    {SheetText::RejectAll,
     {"Reject all", "Отклонить все", "Rechazar todo", "Rejeitar tudo", "رفض الكل"}},
    {SheetText::AcceptAll,
     {"Accept all", "Принять все", "Aceptar todo", "Aceitar tudo", "قبول الكل"}},
    {SheetText::CopyLink,
     {"Copy link", "Копировать ссылку", "Copiar enlace", "Copiar link", "نسخ الرابط"}},
    {SheetText::LinkCopied,
     {"Link copied", "Ссылка скопирована", "Enlace copiado", "Link copiado", "تم نسخ الرابط"}},
    {SheetText::CopyFailed,
     {"Could not copy the link: {}", "Не удалось скопировать ссылку: {}",
      "No se pudo copiar el enlace: {}", "Não foi possível copiar o link: {}",
      "تعذّر نسخ الرابط: {}"}},
    {SheetText::Close, {"Close", "Закрыть", "Cerrar", "Fechar", "إغلاق"}},
}};

}  // namespace

std::string phone_language() {
  // The order matters: services() is asked for its device only once services are known to be
  // installed, and device() is called only when there is one.
  if (!platform::services_installed() || !platform::services().device) {
    return {};
  }
  return platform::device().system_language();
}

const std::string& sheet_text(SheetText which, const std::string& system_language) {
  // at() checks the range, so passing SheetText::Count, which is one past the last entry, throws
  // std::out_of_range.
  const Entry& entry = kTexts.at(static_cast<std::size_t>(which));
  // The array's size comes from Count, so a forgotten entry still compiles: the later ones move up
  // and the last slot is filled with zeros. Without CopyLink's entry, its slot would hold
  // LinkCopied, and Close would find a blank entry whose `which` reads as AdvertBadge; both
  // lookups throw here.
  if (entry.which != which) {
    // A text added to SheetText without its entry here, or an entry out of order.
    throw std::logic_error("sheet text " + std::to_string(static_cast<int>(which)) +
                           " has no entry in the table of the sheets' words");
  }
  return app::pick_by_language(entry.texts, system_language);
}

// Wrap the value before handing it to the three-argument sheet_text(), which inserts it as it is.
// The marks go around the value alone, so the sentence keeps its own direction.
std::string isolated(const std::string& value) {
  return "\u2068" + value + "\u2069";
}

engine::TextDirection sheet_direction(const std::string& system_language) {
  return app::reads_right_to_left(system_language) ? engine::TextDirection::RightToLeft
                                                   : engine::TextDirection::LeftToRight;
}

// For CloseCountdown in English with the value "5" this gives "You can close this in 5 s".
std::string sheet_text(SheetText which, const std::string& system_language,
                       const std::string& value) {
  // A copy, because the table's string is shared by every call and must keep its "{}".
  std::string text = sheet_text(which, system_language);
  // Only the first "{}" is replaced and the result is not searched again, so a value that itself
  // contains "{}" is shown unchanged. A text without the placeholder comes back as it is, and the
  // value is dropped.
  if (const auto at = text.find("{}"); at != std::string::npos) {
    text.replace(at, 2, value);
  }
  return text;
}

}  // namespace desktop
