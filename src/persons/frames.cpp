// The data frames, the D.MM display form and the clearing of the slots.
#include "persons/frames.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/position_set.h"
#include "persons/record.h"
#include "screen/format.h"

float decimal_to_dmmss(float x) {
    float degrees = std::trunc(x);
    float minutes_exact = (x - degrees) * 60;
    float minutes = std::trunc(minutes_exact);
    float seconds = (minutes_exact - minutes) * 60;
    float result = degrees + (minutes + (seconds + 0.5f) / 100) / 100;
    // The half second is added after the minutes, so 59' 55" would print as
    // 60': carry into the degrees instead, judged by the printed text itself.
    std::string printed = format_number("###.##", std::fabs(result));
    if (printed.size() >= 3 && printed.compare(printed.size() - 3, 3, ".60") == 0) {
        float carried = std::fabs(degrees) + 1;
        result = x < 0 ? -carried : carried;
    }
    return result;
}

std::string format_angle_letter(float value, const std::string& positive_letter,
                                const std::string& negative_letter) {
    const std::string& letter = value < 0 ? negative_letter : positive_letter;
    float magnitude = std::fabs(value);
    std::string text = format_deg_min(magnitude, letter);
    // The padding follows the degrees shown, which a carried minute may raise.
    float shown = decimal_to_dmmss(magnitude);
    auto unpadded = [&] { return text.substr(text.find_first_not_of(' ')); };
    if (shown < 10) text = "0" + unpadded();
    if (positive_letter == "W" && shown < 100) text = "0" + unpadded();
    return text;
}

void swap_data_frames() {
    Image upper = save_rect(UpperDataFrame.x1, UpperDataFrame.y1, UpperDataFrame.x2,
                            UpperDataFrame.y2);
    Image lower = save_rect(LowerDataFrame.x1, LowerDataFrame.y1, LowerDataFrame.x2,
                            LowerDataFrame.y2);
    put_image(UpperDataFrame.x1, UpperDataFrame.y1, lower, PutMode::Copy);
    put_image(LowerDataFrame.x1, LowerDataFrame.y1, upper, PutMode::Copy);
}

void clear_data_frames() {
    fill_box(UpperDataFrame.x1, UpperDataFrame.y1, LowerDataFrame.x2, LowerDataFrame.y2, kBlack);
}

void clear_slots() {
    for (PositionSet* set : {&ActivePositions, &TransitPositions, &SolarReturnPositions})
        std::memset(set->BodyLongitude, 0, sizeof set->BodyLongitude);
    SiderealTimeHours = 0;
    for (PersonRecord* slot : {&ActiveRecord, &ProgressedRecord, &DirectionsRecord,
                               &TransitRecord, &SolarReturnRecord})
        *slot = BlankRecord;
}
