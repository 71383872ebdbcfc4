#pragma once
// The fixed preference keys of the game, and the keys built from them.
//
//   key                     value              owner and meaning
//   playGameDatekeepStr     JSON text          the Date record (GameDate)
//   gridInforString         JSON text          merge-board tiles (GridInfors)
//   heroInforString         JSON text          merge-board price list (MyHeros)
//   heroUpString + level    integer            purchases made at that buy level
//   heroUpThreeString       date-time text     three-level upgrade offer last accepted
//   autoTimeStr             date-time text     automatic merge granted
//   signNumString           integer            daily sign-ins collected
//   SignTimeString          date text          day of the last sign-in
//   ShopString + offer id   date-time text     free shop offer last claimed
//   <today> ShopString id   integer            claims of that offer today
//   GAStrString             date-time text     day of the last daily analytics report
//   doubleAttackTimeString  date-time text     when the double-attack bonus ends
//   dayTotalNumString       date(-time) text   last day counted by the day counter
//   dayBeginNumString       date-time text     first day counted by the day counter
//   <partnerNameEng>        integer            a partner's owned level
//   <partnerNameEng> level  integer            reward grants toward that partner's next level
//   colourVision, textSize, screenShake, viewJitter, musicVolume, soundVolume
//                           integer or float   the player's settings (PlayerSettings.h)
#include <string>
#include <string_view>

namespace rh {

struct KeepString {
    static constexpr std::string_view keepStr = "playGameDatekeepStr";
    static constexpr std::string_view gridInforStr = "gridInforString";
    static constexpr std::string_view heroInforStr = "heroInforString";
    static constexpr std::string_view heroUpStr = "heroUpString";
    static constexpr std::string_view heroUpThreeStr = "heroUpThreeString";
    static constexpr std::string_view autoTimeStr = "autoTimeStr";
    static constexpr std::string_view signNumStr = "signNumString";
    static constexpr std::string_view signTimeStr = "SignTimeString";
    static constexpr std::string_view shopStr = "ShopString";
    static constexpr std::string_view GAStr = "GAStrString";
    static constexpr std::string_view doubleAttackTimeStr = "doubleAttackTimeString";
    static constexpr std::string_view dayTotalNums = "dayTotalNumString";
    static constexpr std::string_view dayBeginNums = "dayBeginNumString";
    static constexpr std::string_view sceneStr = "sceneString";         // not used
    static constexpr std::string_view googleKeepStr = "googleKeepString";  // not used

    // Where an unreadable main record is kept: the record key, ".unreadable." and the date-time.
    static std::string UnreadableKey(std::string_view dateTimeText) {
        return std::string(keepStr) + ".unreadable." + std::string(dateTimeText);
    }
    // True for a key that UnreadableKey made (or the store made the same way for a row it could not read).
    static bool IsKeptRecord(std::string_view key) { return key.find(".unreadable.") != std::string_view::npos; }
    // Today's claims of a shop offer: today's date text + "ShopString" + the offer's id.
    static std::string DailyShopKey(std::string_view todayText, int offerId) {
        return std::string(todayText) + std::string(shopStr) + std::to_string(offerId);
    }
};

}  // namespace rh
