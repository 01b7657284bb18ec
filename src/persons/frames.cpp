// The data frames, the D.MM display form and the clearing of the slots.
#include "persons/frames.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/position_set.h"
#include "persons/record.h"
#include "screen/format.h"

std::string format_angle_letter(float value, const std::string& positive_letter,
                                const std::string& negative_letter) {
    const std::string& letter = value < 0 ? negative_letter : positive_letter;
    float magnitude = std::fabs(value);
    std::string text = format_deg_min(magnitude, letter);
    // The padding follows the degrees shown, which a carried minute may raise.
    float shown = decimal_to_dmmss(magnitude);
    auto unpadded = [&] { return text.substr(text.find_first_not_of(' ')); };
    if (shown < 10) text = "0" + unpadded();
    // A positive letter of W marks a longitude, which takes three digits. The zeros add up: 2
    // degrees 20 minutes east becomes "02E20'" above and "002E20'" here, while 85 degrees gets
    // only this one.
    if (positive_letter == "W" && shown < 100) text = "0" + unpadded();
    return text;
}

void swap_data_frames() {
    // Both panels are saved before either is drawn, or the first put_image would destroy the
    // other's source. The frames must stay equal in size, as each image lands at the other's
    // corner.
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
    // Only the longitudes are zeroed; whatever else a set holds keeps its earlier values.
    for (PositionSet* set : {&ActivePositions, &TransitPositions, &SolarReturnPositions})
        std::memset(set->BodyLongitude, 0, sizeof set->BodyLongitude);
    SiderealTimeHours = 0;
    // ActiveRecord is among these, so new birth data must be stored after this call, not before.
    for (PersonRecord* slot : {&ActiveRecord, &ProgressedRecord, &DirectionsRecord,
                               &TransitRecord, &SolarReturnRecord})
        *slot = BlankRecord;
}
