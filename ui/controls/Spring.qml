import QtQuick

// A spring given, as the design gives every spring, by its response (the period of the undamped swing, in seconds)
// and its damping fraction. SpringAnimation steps every 16 ms as v += spring·(to − x) − damping·v, x += v·0.016,
// which is x'' = k·(to − x) − c·x' with k = spring / 0.016 and c = damping / 0.016; a spring of response R and
// damping fraction ζ has ω = 2π / R, k = ω² and c = 2ζω.
SpringAnimation {
    property real response: 0.5
    property real dampingFraction: 0.825
    readonly property real omega: 2 * Math.PI / response

    spring: omega * omega * 0.016
    damping: 2 * dampingFraction * omega * 0.016
    epsilon: 0.0005
}
