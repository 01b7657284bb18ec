#include "engine/positions.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/precise.h"

PositionSet ActivePositions;
PositionSet ProgressedPositions;
PositionSet DirectionsPositions;
PositionSet TransitPositions;
PositionSet SolarReturnPositions;
float SiderealTimeHours = 0;
float Obliquity = 0;

namespace {

// Orbital elements c1..c16 from 1900 January 0.5; row 1 is the Earth, row 2
// (the Moon) and row 0 are unused.
const float kElements[11][16] = {
    {},
    {358.47583f, 35999.05f, -0.000150278f, 0.01675104f, -4.18e-05f, -1.26e-07f, 1.0000002f,
     101.22083f, 1.719175f, 0.000452778f, 0, 0, 0, 0, 0, 0},
    {},
    {102.27938f, 149472.52f, 6.389e-06f, 0.20561421f, 2.046e-05f, -3e-08f, 0.3870984f, 28.753754f,
     0.37028056f, 0.000120833f, 47.145943f, 1.1852083f, 0.000173889f, 7.0028806f, 0.001860833f,
     -1.8333e-05f},
    {212.60323f, 58517.805f, 0.001286056f, 0.00682069f, -4.774e-05f, 9.1e-08f, 0.7233316f,
     54.384186f, 0.5081861f, -0.001386389f, 75.77965f, 0.89985f, 0.00041f, 3.3936305f, 0.001005833f,
     -9.72e-07f},
    {319.52942f, 19139.86f, 0.000180806f, 0.0933129f, 9.2064e-05f, -7.7e-08f, 1.5236915f,
     285.43176f, 1.0697666f, 0.00013125f, 48.78644f, 0.7709917f, -1.389e-05f, 1.8503333f,
     -0.000675f, 1.2611e-05f},
    {225.49281f, 3033.688f, 0, 0.04838144f, -1.55e-05f, 0, 5.2029047f, 273.393f, 1.3383447f, 0,
     99.419846f, 1.0582916f, 0, 1.3096585f, -0.00515613f, 0},
    {174.2153f, 1223.5079f, 0, 0.05422831f, -0.00020495f, 0, 9.552518f, 338.91168f, -0.31667942f, 0,
     112.82614f, 0.8258757f, 0, 2.4908054f, -0.00466035f, 0},
    {74.17575f, 427.27426f, 0, 0.04681664f, 0.00041875f, 0, 19.221504f, 95.6863f, 2.0508256f, 0,
     73.5222f, 0.524156f, 0, 0.7725665f, 0.00012824f, 0},
    {30.132944f, 240.45515f, 0, 0.00912805f, -0.00127185f, 0, 30.11376f, 284.16824f, -21.632862f, 0,
     130.68416f, 1.1004649f, 0, 1.7793928f, -0.00975088f, 0},
    {229.781f, 145.17812f, 0, 0.24797376f, 0.00289875f, 0, 39.539036f, 113.536575f, 0.20863761f, 0,
     108.94405f, 1.3739544f, 0, 17.151403f, -0.01611824f, 0},
};

constexpr int kKeplerPassLimit = 50;

// Newton's method for the eccentric anomaly, one pass at a time, so that
// several orbits can be solved side by side. The sine and cosine kept are
// of the current E when `taken`; the last pass has mostly taken them.
struct KeplerState {
    float E = 0;
    double sin_E = 0, cos_E = 0;
    bool taken = false;
};

// One pass; true when the solution stands. The residual-minus-step test
// alone is met at once near E = 90 or 270 degrees, where 1 - e cos E is 1,
// so the steps go on until the step itself is small too.
bool kepler_pass(KeplerState& k, float e, float M) {
    const SinCos t = sin_cos(k.E);
    k.sin_E = t.sin;
    k.cos_E = t.cos;
    k.taken = true;
    const float D = static_cast<float>(k.E - e * k.sin_E - M);
    const float F = static_cast<float>(D / (1.0 - e * k.cos_E));
    const float gap = std::fabs(D - F);
    const bool step_large = std::fabs(F) > 1e-5f;
    if (gap > 1e-6f || step_large) {
        k.E = k.E - F;
        k.taken = false;
    }
    return gap <= 1e-5f && !step_large;
}

void kepler_finish(KeplerState& k) {
    if (k.taken) return;
    const SinCos t = sin_cos(k.E);
    k.sin_E = t.sin;
    k.cos_E = t.cos;
    k.taken = true;
}

// Heliocentric ecliptic vector and longitude of one orbit at T.
struct Heliocentric {
    float X = 0, Y = 0, Z = 0;
    float longitude_radians = 0;
    float longitude_degrees = 0;
    float radius = 0;
};

double element_polynomial(int body, int k, double T) {
    return element_coefficient(body, k) + element_coefficient(body, k + 1) * T +
           element_coefficient(body, k + 2) * T * T;
}

constexpr int kOrbits = 9;  // the Earth and the planets

// The orbits of the Earth (1) and the planets 3..last_body at T, into h by
// body number. Every orbit takes the same steps in the same order as alone;
// they go stage by stage so that the processor can work on several at once.
void heliocentric_positions(float T, int last_body, Heliocentric* h) {
    int body[kOrbits];
    int n = 0;
    for (int s = 1; s <= last_body && s <= 10; ++s)
        if (s != 2) body[n++] = s;

    float M[kOrbits], e[kOrbits];
    for (int i = 0; i < n; ++i) {
        // The mean anomaly grows by some 36000 degrees a century; rounded to
        // float before its reduction it would keep only 0.004 degrees, so it
        // is reduced first and stored after.
        const double mean_anomaly = element_polynomial(body[i], 1, T);
        M[i] = degrees_to_radians(
            static_cast<float>(mean_anomaly - 360.0 * std::floor(mean_anomaly / 360.0)));
        e[i] = element_value(body[i], 4, T);
    }

    KeplerState kepler[kOrbits];
    bool moving[kOrbits];
    for (int i = 0; i < n; ++i) {
        kepler[i].E = M[i];
        moving[i] = true;
    }
    for (int pass = 0; pass < kKeplerPassLimit; ++pass) {
        bool any = false;
        for (int i = 0; i < n; ++i) {
            if (!moving[i]) continue;
            moving[i] = !kepler_pass(kepler[i], e[i], M[i]);
            any = any || moving[i];
        }
        if (!any) break;
    }

    // Orbital plane, from the perihelion.
    float x[kOrbits], y[kOrbits], r[kOrbits], nu[kOrbits];
    for (int i = 0; i < n; ++i) {
        kepler_finish(kepler[i]);
        const float a = element_coefficient(body[i], 7);
        x[i] = static_cast<float>((kepler[i].cos_E - e[i]) * a);
        y[i] = static_cast<float>(kepler[i].sin_E * std::sqrt(1.0 - static_cast<double>(e[i]) * e[i]) *
                                  a);
        rectangular_to_polar(x[i], y[i], nu[i], r[i]);
    }

    // From the node.
    for (int i = 0; i < n; ++i) {
        const float omega = degrees_to_radians(element_value(body[i], 8, T));
        float u = static_cast<float>(nu[i] + static_cast<double>(omega));
        polar_to_rectangular(u, r[i], x[i], y[i]);
    }

    // Tilt by the inclination.
    float z[kOrbits], y_tilted[kOrbits];
    for (int i = 0; i < n; ++i) {
        float zero = 0, phi = 0, rho = 0;
        rectangular_to_polar(y[i], zero, phi, rho);
        const float inclination = degrees_to_radians(element_value(body[i], 14, T));
        float tilted = static_cast<float>(phi + static_cast<double>(inclination));
        polar_to_rectangular(tilted, rho, y_tilted[i], z[i]);
    }

    // Turn by the longitude of the node.
    for (int i = 0; i < n; ++i) {
        float node_angle = 0, plane_radius = 0;
        rectangular_to_polar(x[i], y_tilted[i], node_angle, plane_radius);
        const float node = degrees_to_radians(element_value(body[i], 11, T));
        float turned = static_cast<float>(node_angle + static_cast<double>(node));
        if (turned < 0) turned = static_cast<float>(turned + 2.0 * kPi);
        Heliocentric& out = h[body[i]];
        polar_to_rectangular(turned, plane_radius, out.X, out.Y);
        out.Z = z[i];
    }

    for (int i = 0; i < n; ++i) {
        Heliocentric& out = h[body[i]];
        float projected = 0;
        rectangular_to_polar(out.X, out.Y, out.longitude_radians, projected);
        out.longitude_degrees = float_modulo(radians_to_degrees(out.longitude_radians), 360.0f);
        // The radius alone, as rectangular_to_polar gives it.
        const double height = out.Z == 0.0f ? kZeroReplacement : out.Z;
        out.radius = static_cast<float>(
            std::sqrt(static_cast<double>(projected) * projected + height * height));
    }
}

void store_body(int s, float longitude_radians, float latitude_radians, char mark) {
    ActivePositions.BodyLongitude[s] =
        modulo_360(truncate_hundredths(radians_to_degrees(longitude_radians)));
    ActivePositions.BodyLatitude[s] = truncate_hundredths(radians_to_degrees(latitude_radians));
    ActivePositions.RetroMark[s] = mark;
}

// Degrees through radians and back, as every stored position travels.
float via_radians(float degrees) {
    return radians_to_degrees(degrees_to_radians(degrees));
}

}  // namespace

float element_coefficient(int body, int k) {
    if (body < 1 || body > 10 || k < 1 || k > 16) return 0.0f;
    return kElements[body][k - 1];
}

float element_value(int body, int k, float T) {
    return static_cast<float>(element_polynomial(body, k, T));
}

float solve_kepler(float e, float M) {
    KeplerState k;
    k.E = M;
    for (int pass = 0; pass < kKeplerPassLimit; ++pass)
        if (kepler_pass(k, e, M)) break;
    return k.E;
}

MoonPosition moon_position(float T) {
    const double t = T;
    // Fundamental arguments, seconds of arc.
    const double Lp = 973563.0 + 1732564379.0 * t - 4.0 * t * t;
    const double sun_perigee = 1012395.0 + 6189.0 * t;
    const double N = 933060.0 - 6962911.0 * t + 7.5 * t * t;
    const double moon_perigee = 1203586.0 + 14648523.0 * t - 37.0 * t * t;
    const double elongation = 1262655.0 + 1602961611.0 * t - 5.0 * t * t;

    // Degrees, not reduced.
    const float Mp = static_cast<float>((Lp - moon_perigee) / 3600.0);
    const float M = static_cast<float>((Lp - elongation - sun_perigee) / 3600.0);
    const float F = static_cast<float>((Lp - N) / 3600.0);
    const float D = static_cast<float>(elongation / 3600.0);
    const float D2 = 2.0f * D;

    // Each argument is formed in double and handed over as a float.
    const double mp = Mp, m = M, f = F, d = D, d2 = D2;
    auto sn = [](double argument) { return sin_degrees(static_cast<float>(argument)); };
    // Terms the longitude and the node share.
    const float sin_m = sn(m), sin_2f = sn(2 * f), sin_d2 = sn(d2), sin_2f_d2 = sn(2 * f - d2);

    const double dL = 22639.6 * sn(mp) - 4586.4 * sn(mp - d2) + 2369.9 * sin_d2 +
                      769.0 * sn(2 * mp) - 669.0 * sin_m - 411.6 * sin_2f -
                      212.0 * sn(2 * mp - d2) - 206.0 * sn(mp + m - d2) + 192.0 * sn(mp + d2) -
                      165.0 * sn(m - d2) + 148.0 * sn(mp - m) - 125.0 * sn(d) - 110.0 * sn(mp + m) -
                      55.0 * sin_2f_d2;

    const double dB = 18461.5 * sn(f) + 1010.0 * sn(mp + f) - 999.0 * sn(f - mp) -
                      624.0 * sn(f - d2) + 199.0 * sn(d2 - mp + f) - 167.0 * sn(f - d2 + mp) +
                      117.0 * sn(f + d2) + 62.0 * sn(2 * mp + f) - 33.0 * sn(f - d2 - mp) -
                      32.0 * sn(f - 2 * mp) - 30.0 * sn(f - d2 + m) - 45.0 * sn(2 * f + mp) +
                      40.0 * sn(mp - 2 * f);

    const double node = N + 5392.0 * sin_2f_d2 - 541.0 * sin_m - 442.0 * sin_d2 + 423.0 * sin_2f -
                        291.0 * sn(2 * mp - 2 * f);

    MoonPosition moon;
    moon.longitude = modulo_360(truncate_hundredths(via_radians(arcsec_to_degrees(Lp + dL))));
    moon.latitude = truncate_hundredths(via_radians(arcsec_to_degrees(dB)));
    // The reduced node can round up onto 360 on its way through radians.
    moon.node_longitude =
        modulo_360(truncate_hundredths(via_radians(float_modulo(arcsec_to_degrees(node), 360.0f))));
    return moon;
}

void compute_positions(const PersonRecord& record, float universal_hours, int last_body) {
    const SiderealTime st = compute_sidereal_time(record.Month, record.Day, record.Year,
                                                  universal_hours, record.Longitude);
    SiderealTimeHours = st.sidereal_hours;
    const float T = st.T;

    Heliocentric orbit[11];
    heliocentric_positions(T, last_body, orbit);
    const Heliocentric& earth = orbit[1];
    for (int s = 1; s <= last_body && s <= 10; ++s) {
        if (s == 2) {
            const MoonPosition moon = moon_position(T);
            ActivePositions.BodyLongitude[2] = moon.longitude;
            ActivePositions.BodyLatitude[2] = moon.latitude;
            ActivePositions.BodyLongitude[11] = moon.node_longitude;
            ActivePositions.BodyLatitude[11] = 0;
            ActivePositions.RetroMark[2] = 0;
            ActivePositions.RetroMark[11] = 0;
            continue;
        }
        const Heliocentric& h = orbit[s];
        if (s == 1) {
            const float sun =
                degrees_to_radians(float_modulo(h.longitude_degrees + 180.0f, 360.0f));
            store_body(1, sun, 0.0f, ' ');
            continue;
        }
        // Retrograde inside the stationary points of circular coplanar orbits.
        const double r_root = std::sqrt(static_cast<double>(h.radius));
        const double R_root = std::sqrt(static_cast<double>(earth.radius));
        const float K = static_cast<float>((r_root + R_root) * r_root * R_root /
                                           (h.radius * r_root + earth.radius * R_root));
        const float test = static_cast<float>(
            K - sin_cos(static_cast<double>(earth.longitude_radians) - h.longitude_radians).cos);

        const float dx = h.X - earth.X;
        float dy = h.Y - earth.Y;
        float dz = h.Z - earth.Z;
        float lambda = 0, projected = 0;
        rectangular_to_polar(dx, dy, lambda, projected);
        float beta = 0, distance = 0;
        rectangular_to_polar(projected, dz, beta, distance);
        if (beta > 0.35f) beta = static_cast<float>(beta - 2.0 * kPi);
        store_body(s, lambda, beta, test < 0 ? 'r' : ' ');
    }
    ActivePositions.BodyLatitude[1] = 0;
    // The classic values stay for any body the library cannot give.
    if (position_engine == PositionEngine::kPrecise)
        compute_precise_positions(record, universal_hours, last_body);
}
