/*
 * Finds the geocentric longitude, latitude and retrograde mark of the Sun, Moon, planets and node
 * for one moment. The Sun and planets come from Kepler orbits whose elements are polynomials in
 * time, solved four orbits at a time in vector lanes; the Moon and node come from sine series.
 * chart_bodies joins these steps, writes into the ChartValue it is given, then applies the
 * ayanamsa and, if asked, the precise engine. compute_body_positions wraps it for the shared
 * globals, and compute_positions afterwards replaces the sidereal time and obliquity when the
 * precise engine is chosen. The Earth's orbit must be solved in each run, since the Sun and the
 * planets are both measured from it.
 */
#include "engine/positions.h"

#include <cmath>

#include "engine/angle_lanes.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/precise.h"
#include "engine/sidereal.h"

// Of these five sets, the functions below write ActivePositions alone.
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

// A bound on the work, not an error: an orbit still moving after this many passes keeps its last
// estimate.
constexpr int kKeplerPassLimit = 50;

// Newton's method for the eccentric anomaly of four orbits at once, a pass
// at a time: a lane stops where its own solution stands, after the passes it
// takes alone. The residual-minus-step test alone is met at once near
// E = 90 or 270 degrees, where 1 - e cos E is 1, so the steps go on until the
// step itself is small too.
struct KeplerLanes {
    // Eccentric anomaly in radians, kept as float between passes while the arithmetic runs in
    // double.
    FloatLanes E;
    Lanes sin_E, cos_E;
    // Mask of the lanes still iterating; a stopped lane is frozen whatever its neighbours do.
    IntLanes moving;
    IntLanes stale;  // lanes whose sine and cosine are not yet of E
};

[[gnu::always_inline]] inline void kepler_lanes_start(KeplerLanes& k, FloatLanes M) {
    // The first guess is E = M. Comparing zero with zero sets all bits of a lane, so each lane
    // starts out both moving and stale.
    k = KeplerLanes{M, Lanes{}, Lanes{}, IntLanes{} == 0, IntLanes{} == 0};
}

// One Newton step for E - e sin E = M. D is the residual and F = D / (1 - e cos E) the correction;
// the gap between them is |F e cos E|. All angles are in radians.
[[gnu::always_inline]] inline void kepler_lanes_pass(KeplerLanes& k, Lanes e, Lanes M) {
    const SinCosLanes t = sin_cos(widen(k.E));
    const LongLanes wide_moving = widen(k.moving);
    // Stopped lanes keep the sine and cosine of their own last pass, so a result does not depend
    // on which orbits share the vector.
    k.sin_E = select(wide_moving, t.sin, k.sin_E);
    k.cos_E = select(wide_moving, t.cos, k.cos_E);
    const FloatLanes D = narrow(widen(k.E) - e * t.sin - M);
    const FloatLanes F = narrow(widen(D) / (1.0 - e * t.cos));
    const FloatLanes gap = absolute(D - F);
    const IntLanes step_large = absolute(F) > 1e-5f;
    // The step is taken down to a gap of 1e-6, but the lane stops from 1e-5. In between, the last
    // step is applied and the lane stops with sines of the former E. With e = 0.248, cos E near 1
    // and F = 8e-6, the gap is about 2e-6: E moves once more and the lane is left stale.
    const IntLanes step = k.moving & ((gap > 1e-6f) | step_large);
    k.E = step ? k.E - F : k.E;
    // Must use the mask from before this pass, so that a lane stopping now still records whether
    // it stepped.
    k.stale = k.moving ? step : k.stale;
    k.moving = k.moving & ~((gap <= 1e-5f) & ~step_large);
}

// Brings sin_E and cos_E up to date with E in the lanes whose last act was a step. Call it after
// the passes and before reading either; E itself needs no finishing.
[[gnu::always_inline]] inline void kepler_lanes_finish(KeplerLanes& k) {
    if (!any(k.stale)) return;
    const SinCosLanes t = sin_cos(widen(k.E));
    const LongLanes wide_stale = widen(k.stale);
    k.sin_E = select(wide_stale, t.sin, k.sin_E);
    k.cos_E = select(wide_stale, t.cos, k.cos_E);
}

// Quadratic in T, centuries from the epoch of kElements, with k the number of the constant term,
// counted from 1. Meaningful starts are 1, 4, 8, 11 and 14; c7, the semi-major axis, stands alone,
// and starting there would mix in the terms of the next element.
double element_polynomial(int body, int k, double T) {
    return element_coefficient(body, k) + element_coefficient(body, k + 1) * T +
           element_coefficient(body, k + 2) * T * T;
}

// Heliocentric ecliptic vectors and longitudes of four orbits at T.
struct OrbitLanes {
    // Heliocentric, in astronomical units, the unit of the semi-major axes in kElements.
    FloatLanes X, Y, Z;
    FloatLanes longitude_radians;
    FloatLanes radius;
};

// The Earth in its own group (its lanes all alike), then the planets four
// at a time.
constexpr int kMostGroups = 3;
// Bodies must ascend within and across the planet groups: chart_bodies picks the number of groups
// from the last body wanted and stops storing at the first one beyond it.
constexpr int kGroupBodies[kMostGroups][kLanes] = {{1, 1, 1, 1}, {3, 4, 5, 6}, {7, 8, 9, 10}};
static_assert(kLanes == 4);

// The elements of each group, lane by lane, widened once.
struct ElementLanes {
    // c[k - 1] holds coefficient c_k of the group's four bodies.
    Lanes c[16];
};

struct GroupElements {
    ElementLanes group[kMostGroups];
};

// Turns the table from one row per body into one vector per coefficient, so that a polynomial is
// evaluated for four bodies without gathering values from separate rows.
GroupElements group_elements() {
    GroupElements t{};
    for (int g = 0; g < kMostGroups; ++g)
        for (int k = 0; k < 16; ++k)
            for (int i = 0; i < kLanes; ++i)
                t.group[g].c[k][i] = element_coefficient(kGroupBodies[g][i], k + 1);
    return t;
}

// Filled once at start-up; kElements is constant data and so is ready before it.
const GroupElements kGroupElements = group_elements();

// As element_polynomial, lane by lane.
Lanes element_polynomial(const ElementLanes& el, int k, double T) {
    // k counts from 1 and the array from 0: k = 4 reads c[3], c[4] and c[5].
    return el.c[k - 1] + el.c[k] * T + el.c[k + 1] * T * T;
}

// The first `groups` groups at T; every lane takes the steps of its orbit
// alone. The groups go stage by stage, so that the processor works on
// several of them at once.
[[gnu::always_inline]] inline void heliocentric_lanes(float T, int groups, OrbitLanes* out) {
    FloatLanes M[kMostGroups], e[kMostGroups], a[kMostGroups], omega[kMostGroups],
        inclination[kMostGroups], node[kMostGroups];
    for (int g = 0; g < groups; ++g) {
        const ElementLanes& el = kGroupElements.group[g];
        // The mean anomaly grows by some 36000 degrees a century; rounded to
        // float before its reduction it would keep only 0.004 degrees, so it
        // is reduced first and stored after.
        const Lanes mean_anomaly = element_polynomial(el, 1, T);
        // floor, unlike truncation, also brings the negative angles of dates before the epoch into
        // range: -30 gives -30 + 360 = 330.
        M[g] = degrees_to_radians(narrow(mean_anomaly - 360.0 * floor(mean_anomaly / 360.0)));
        e[g] = narrow(element_polynomial(el, 4, T));
        // The semi-major axis has no terms in time; c[7] already belongs to the next element.
        a[g] = narrow(el.c[6]);
        omega[g] = degrees_to_radians(narrow(element_polynomial(el, 8, T)));
        node[g] = degrees_to_radians(narrow(element_polynomial(el, 11, T)));
        inclination[g] = degrees_to_radians(narrow(element_polynomial(el, 14, T)));
    }

    KeplerLanes kepler[kMostGroups];
    for (int g = 0; g < groups; ++g) kepler_lanes_start(kepler[g], M[g]);
    // The groups take turns, one pass each, until none has a moving lane; a finished group is
    // skipped.
    for (int pass = 0; pass < kKeplerPassLimit; ++pass) {
        bool moving = false;
        for (int g = 0; g < groups; ++g) {
            if (!any(kepler[g].moving)) continue;
            kepler_lanes_pass(kepler[g], widen(e[g]), widen(M[g]));
            moving = true;
        }
        if (!moving) break;
    }

    // Orbital plane, from the perihelion.
    FloatLanes x[kMostGroups], y[kMostGroups], nu[kMostGroups], r[kMostGroups];
    for (int g = 0; g < groups; ++g) {
        // Needed before the next lines read the sine and cosine, which may still belong to the E
        // before the last step.
        kepler_lanes_finish(kepler[g]);
        const Lanes ed = widen(e[g]), ad = widen(a[g]);
        // The Sun is at the focus, hence the shift by e. For the Earth at E = 0, x is about 1 -
        // 0.01675 = 0.98325, its perihelion distance, and y is 0.
        x[g] = narrow((kepler[g].cos_E - ed) * ad);
        y[g] = narrow(kepler[g].sin_E * square_root(1.0 - ed * ed) * ad);
        // nu becomes the true anomaly, r the distance from the Sun.
        rectangular_to_polar(x[g], y[g], nu[g], r[g]);
    }

    // From the node.
    for (int g = 0; g < groups; ++g) {
        // Adding the argument of the perihelion makes the angle count from the ascending node, the
        // axis about which the orbit is tilted next. x lies along that axis and so is untouched by
        // the tilt.
        FloatLanes u = narrow(widen(nu[g]) + widen(omega[g]));
        polar_to_rectangular(u, r[g], x[g], y[g]);
    }

    // Tilt by the inclination.
    FloatLanes y_tilted[kMostGroups], z[kMostGroups];
    // Treats (y, 0) as a vector in the plane across the node line and turns it by the inclination:
    // y = 2 at 30 degrees gives 1.732 and z = 1. A negative y starts half a turn away, so both
    // results change sign.
    for (int g = 0; g < groups; ++g) {
        FloatLanes zero{}, phi, rho;
        rectangular_to_polar(y[g], zero, phi, rho);
        FloatLanes tilted = narrow(widen(phi) + widen(inclination[g]));
        polar_to_rectangular(tilted, rho, y_tilted[g], z[g]);
    }

    // Turn by the longitude of the node.
    for (int g = 0; g < groups; ++g) {
        FloatLanes node_angle, plane_radius;
        rectangular_to_polar(x[g], y_tilted[g], node_angle, plane_radius);
        FloatLanes turned = narrow(widen(node_angle) + widen(node[g]));
        // Only a negative sum is shifted by a full turn; the angle serves just to give X and Y.
        turned = turned < 0.0f ? narrow(widen(turned) + 2.0 * kPi) : turned;
        polar_to_rectangular(turned, plane_radius, out[g].X, out[g].Y);
        out[g].Z = z[g];
    }

    for (int g = 0; g < groups; ++g) {
        FloatLanes projected;
        // The longitude is taken back from X and Y instead of reusing the turned angle, so it has
        // the range rectangular_to_polar gives.
        rectangular_to_polar(out[g].X, out[g].Y, out[g].longitude_radians, projected);
        // The radius alone, as rectangular_to_polar gives it.
        const Lanes height = widen(out[g].Z == 0.0f ? lanes_of(kZeroReplacement) : out[g].Z);
        const Lanes projected_d = widen(projected);
        out[g].radius = narrow(square_root(projected_d * projected_d + height * height));
    }
}

// Geocentric longitudes, latitudes and retrograde marks of four planets.
struct GeocentricLanes {
    // Radians, as seen from the Earth.
    FloatLanes lambda, beta;
    IntLanes retrograde;
};

// Subtracts the Earth's heliocentric vector from each planet's and reads longitude and latitude
// off the difference. The retrograde mark does not come from comparing two moments but from the
// heliocentric angle between planet and Earth.
[[gnu::always_inline]] inline GeocentricLanes geocentric_lanes(const OrbitLanes& h, float earth_X,
                                                               float earth_Y, float earth_Z,
                                                               float earth_longitude,
                                                               float earth_radius) {
    // Retrograde inside the stationary points of circular coplanar orbits.
    const Lanes radius = widen(h.radius);
    const Lanes r_root = square_root(radius);
    const double R_root = std::sqrt(static_cast<double>(earth_radius));
    // K is the cosine of that angle at the stationary points. It is symmetric in the two radii, so
    // one formula serves inner and outer planets. For Mars at 1.5237 and the Earth at 1, K is
    // about 2.758 / 2.881 = 0.957, an angle of some 17 degrees.
    const FloatLanes K =
        narrow((r_root + R_root) * r_root * R_root / (radius * r_root + earth_radius * R_root));
    // Negative when the planet is nearer to the Earth's heliocentric longitude than the stationary
    // angle. The cosine makes the sign of the difference and whole turns irrelevant.
    const FloatLanes test = narrow(
        widen(K) - sin_cos(static_cast<double>(earth_longitude) - widen(h.longitude_radians)).cos);

    const FloatLanes dx = h.X - earth_X;
    FloatLanes dy = h.Y - earth_Y;
    FloatLanes dz = h.Z - earth_Z;
    GeocentricLanes g;
    FloatLanes projected, distance;
    rectangular_to_polar(dx, dy, g.lambda, projected);
    rectangular_to_polar(projected, dz, g.beta, distance);
    // A southern latitude arrives as an angle just short of a full turn: 6.248 becomes -0.035, or
    // -2 degrees. The limit of 0.35, about 20 degrees, lies above the northern latitudes these
    // planets reach.
    g.beta = g.beta > 0.35f ? narrow(widen(g.beta) - 2.0 * kPi) : g.beta;
    g.retrograde = test < 0.0f;
    return g;
}

// Takes radians and stores degrees cut to hundredths, the form PositionSet promises.
[[gnu::always_inline]] inline void store_body(PositionSet& set, int s, float longitude_radians,
                                              float latitude_radians, char mark) {
    // modulo_360 comes last, so a longitude that rounds to 360.00 on the way is still stored as 0.
    set.BodyLongitude[s] = modulo_360(truncate_hundredths(radians_to_degrees(longitude_radians)));
    set.BodyLatitude[s] = truncate_hundredths(radians_to_degrees(latitude_radians));
    set.RetroMark[s] = mark;
}

// Degrees through radians and back, as every stored position travels.
float via_radians(float degrees) {
    // The two float conversions can shift the last bits and so tip a value over the edge of a
    // hundredth; the Moon and node make the trip to be rounded like the other bodies.
    return radians_to_degrees(degrees_to_radians(degrees));
}

}  // namespace

// Both indices count from 1. Outside bodies 1..10 or coefficients 1..16 the result is 0, as it is
// for the Moon, whose row is empty.
float element_coefficient(int body, int k) {
    if (body < 1 || body > 10 || k < 1 || k > 16) return 0.0f;
    return kElements[body][k - 1];
}

// Evaluated in double and rounded once at the end. For the Earth's eccentricity, body 1 and k = 4,
// T = 1 gives 0.01675104 - 0.0000418 - 0.000000126 = 0.016709.
float element_value(int body, int k, float T) {
    return static_cast<float>(element_polynomial(body, k, T));
}

// Runs the lane solver with the same orbit in each lane and reads the first. Radians in and out.
// With e = 0.2 and M = 1, E goes from 1 to 1.1887 to 1.1853, and the third pass finds a step near
// 1e-6 and stops. The sines are not used, so kepler_lanes_finish is not called.
float solve_kepler(float e, float M) {
    KeplerLanes k;
    kepler_lanes_start(k, lanes_of(M));
    for (int pass = 0; pass < kKeplerPassLimit && any(k.moving); ++pass)
        kepler_lanes_pass(k, lanes_of(static_cast<double>(e)), lanes_of(static_cast<double>(M)));
    return k.E[0];
}

// Mean arguments, quadratic or linear in T, feed one batch of sines, whose weighted sums correct
// the Moon's mean longitude, give its latitude and correct the mean node. The sums are in seconds
// of arc until the final conversion.
KELVORAN_LANE_CLONES MoonPosition moon_position(float T) {
    const double t = T;
    // Fundamental arguments, seconds of arc.
    const double Lp = 973563.0 + 1732564379.0 * t - 4.0 * t * t;
    const double sun_perigee = 1012395.0 + 6189.0 * t;
    const double N = 933060.0 - 6962911.0 * t + 7.5 * t * t;
    const double moon_perigee = 1203586.0 + 14648523.0 * t - 37.0 * t * t;
    const double elongation = 1262655.0 + 1602961611.0 * t - 5.0 * t * t;

    // Degrees, not reduced.
    const float Mp = static_cast<float>((Lp - moon_perigee) / 3600.0);
    // Lp - elongation is the Sun's mean longitude, so this is the Sun's mean anomaly. At T = 0 it
    // is -1301487 / 3600 = -361.524 degrees, the same angle as the 358.476 in the Earth's row of
    // kElements.
    const float M = static_cast<float>((Lp - elongation - sun_perigee) / 3600.0);
    const float F = static_cast<float>((Lp - N) / 3600.0);
    const float D = static_cast<float>(elongation / 3600.0);
    const float D2 = 2.0f * D;

    // Each argument is formed in double and handed over as a float; the
    // sines are taken four at a time.
    const double mp = Mp, m = M, f = F, d = D, d2 = D2;
    enum : int { kLongitudeTerms = 14, kLatitudeTerms = 13, kNodeTerms = 1 };
    // The sums below pick sines by position in this list, so the order here and the indices there
    // must change together.
    const double arguments[kLongitudeTerms + kLatitudeTerms + kNodeTerms] = {
        // Longitude; m, 2f, d2 and 2f - d2 serve the node too.
        mp, mp - d2, d2, 2 * mp, m, 2 * f, 2 * mp - d2, mp + m - d2, mp + d2, m - d2, mp - m, d,
        mp + m, 2 * f - d2,
        // Latitude.
        f, mp + f, f - mp, f - d2, d2 - mp + f, f - d2 + mp, f + d2, 2 * mp + f, f - d2 - mp,
        f - 2 * mp, f - d2 + m, 2 * f + mp, mp - 2 * f,
        // The node's own.
        2 * mp - 2 * f};
    constexpr int kTerms = sizeof arguments / sizeof arguments[0];
    // The loop reads whole vectors; 14 + 13 + 1 = 28 terms fill seven of them. A count not
    // divisible by four would run past the end of both arrays.
    static_assert(kTerms % kLanes == 0);
    float sines[kTerms];
    for (int first = 0; first < kTerms; first += kLanes) {
        FloatLanes argument;
        for (int i = 0; i < kLanes; ++i) argument[i] = static_cast<float>(arguments[first + i]);
        const FloatLanes s = sin_degrees(argument);
        for (int i = 0; i < kLanes; ++i) sines[first + i] = s[i];
    }
    const float* sn = sines;
    const float* sb = sines + kLongitudeTerms;
    // Sines the longitude and the node have in common, taken once.
    const float sin_m = sn[4], sin_2f = sn[5], sin_d2 = sn[2], sin_2f_d2 = sn[13];

    const double dL = 22639.6 * sn[0] - 4586.4 * sn[1] + 2369.9 * sin_d2 + 769.0 * sn[3] -
                      669.0 * sin_m - 411.6 * sin_2f - 212.0 * sn[6] - 206.0 * sn[7] +
                      192.0 * sn[8] - 165.0 * sn[9] + 148.0 * sn[10] - 125.0 * sn[11] -
                      110.0 * sn[12] - 55.0 * sin_2f_d2;

    const double dB = 18461.5 * sb[0] + 1010.0 * sb[1] - 999.0 * sb[2] - 624.0 * sb[3] +
                      199.0 * sb[4] - 167.0 * sb[5] + 117.0 * sb[6] + 62.0 * sb[7] - 33.0 * sb[8] -
                      32.0 * sb[9] - 30.0 * sb[10] - 45.0 * sb[11] + 40.0 * sb[12];

    // Starts from the mean node N, which runs backwards by about 1934 degrees a century.
    const double node = N + 5392.0 * sin_2f_d2 - 541.0 * sin_m - 442.0 * sin_d2 + 423.0 * sin_2f -
                        291.0 * sines[kLongitudeTerms + kLatitudeTerms];

    MoonPosition moon;
    moon.longitude = modulo_360(truncate_hundredths(via_radians(arcsec_to_degrees(Lp + dL))));
    moon.latitude = truncate_hundredths(via_radians(arcsec_to_degrees(dB)));
    // The reduced node can round up onto 360 on its way through radians.
    moon.node_longitude =
        modulo_360(truncate_hundredths(via_radians(float_modulo(arcsec_to_degrees(node), 360.0f))));
    return moon;
}

// Fills value for bodies 1 to last_body, with the node coming along with the Moon. Bodies beyond
// last_body and the cusps are not touched by the classic part, so the caller decides what they
// hold beforehand. Options arrive as a parameter, and results go into value instead of the global
// position sets.
KELVORAN_LANE_CLONES void chart_bodies(ChartValue& value, const PersonRecord& record,
                                       float universal_hours, int last_body,
                                       const ChartOptions& options) {
    PositionSet& set = value.positions;
    const SiderealTime st =
        sidereal_moment(record.Month, record.Day, record.Year, universal_hours, record.Longitude);
    value.sidereal_hours = st.sidereal_hours;
    value.obliquity = st.obliquity;
    const float T = st.T;
    // A request for the node, 11, thus means all ten bodies, and the node is stored with the Moon.
    last_body = last_body > 10 ? 10 : last_body;

    // The first group is the Earth. last_body = 5 needs two groups: Jupiter is then computed with
    // Mars but not stored.
    const int groups = last_body >= 7 ? 3 : last_body >= 3 ? 2 : 1;
    OrbitLanes orbit[kMostGroups];
    heliocentric_lanes(T, groups, orbit);
    const OrbitLanes& earth = orbit[0];
    if (last_body >= 1) {
        const float degrees = float_modulo(radians_to_degrees(earth.longitude_radians[0]), 360.0f);
        // Seen from the Earth, the Sun stands opposite the Earth's heliocentric place: 200 degrees
        // gives 380, reduced to 20.
        const float sun = degrees_to_radians(float_modulo(degrees + 180.0f, 360.0f));
        store_body(set, 1, sun, 0.0f, ' ');
    }
    if (last_body >= 2) {
        const MoonPosition moon = moon_position(T);
        set.BodyLongitude[2] = moon.longitude;
        set.BodyLatitude[2] = moon.latitude;
        set.BodyLongitude[11] = moon.node_longitude;
        set.BodyLatitude[11] = 0;
        set.RetroMark[2] = 0;
        set.RetroMark[11] = 0;
    }
    for (int g = 1; g < groups; ++g) {
        const GeocentricLanes geo = geocentric_lanes(orbit[g], earth.X[0], earth.Y[0], earth.Z[0],
                                                     earth.longitude_radians[0], earth.radius[0]);
        // Ends at the first body past last_body, which relies on the ascending order in
        // kGroupBodies.
        for (int i = 0; i < kLanes && kGroupBodies[g][i] <= last_body; ++i)
            store_body(set, kGroupBodies[g][i], geo.lambda[i], geo.beta[i],
                       geo.retrograde[i] ? 'r' : ' ');
    }
    set.BodyLatitude[1] = 0;
    // Reset first, because value may carry the ayanamsa of an earlier sidereal chart.
    set.Ayanamsa = 0;
    if (options.zodiac != Zodiac::kTropical) {
        // Sidereal: the theories' longitudes less the ayanamsa, floored again.
        const float ayanamsa = static_cast<float>(
            classic_ayanamsa(options.zodiac, precise_julian_day(record, universal_hours)));
        for (int s = 1; s <= 11; ++s) {
            // Shifts just the longitudes stored in this call; an older one left in the set would
            // otherwise lose the ayanamsa a second time. The node needs its own test, as 11 is
            // above the capped last_body.
            const bool written = s <= last_body || (s == kNode && last_body >= 2);
            if (!written) continue;
            float& longitude = set.BodyLongitude[s];
            longitude = modulo_360(truncate_hundredths(zodiac_longitude(longitude, ayanamsa)));
        }
        set.Ayanamsa = ayanamsa;
    }
    // The classic values stay for any body the library cannot give.
    if (options.engine == PositionEngine::kPrecise)
        value.precise_complete =
            precise_positions_into(set, record, universal_hours, last_body, options.zodiac);
}

// Runs chart_bodies on a copy with the current options, then publishes the result in the globals.
void compute_body_positions(const PersonRecord& record, float universal_hours, int last_body) {
    ChartValue value;
    // Starting from the present set preserves the cusps and the bodies beyond last_body when the
    // whole set is copied back.
    value.positions = ActivePositions;
    const ChartOptions options = current_chart_options();
    chart_bodies(value, record, universal_hours, last_body, options);
    ActivePositions = value.positions;
    SiderealTimeHours = value.sidereal_hours;
    Obliquity = value.obliquity;
    // With the classic engine the flag keeps its earlier value.
    if (options.engine == PositionEngine::kPrecise)
        precise_positions_complete = value.precise_complete;
}

// As compute_body_positions, but leaves SiderealTimeHours and Obliquity matching the chosen
// engine, which matters to compute_houses, as it works from both.
void compute_positions(const PersonRecord& record, float universal_hours, int last_body) {
    compute_body_positions(record, universal_hours, last_body);
    // Has to follow the call above, which sets both globals from sidereal_moment whichever engine
    // is chosen.
    if (position_engine == PositionEngine::kPrecise) {
        const PreciseFrame frame = precise_frame(record, universal_hours);
        SiderealTimeHours = frame.sidereal_hours;
        Obliquity = frame.obliquity;
    }
}
