import QtQuick

// A spring described by its response (the seconds of one undamped swing) and its damping fraction (1 stops
// without overshoot). SpringAnimation steps a mass of 1 in fixed 16 ms steps and applies its `spring` and `damping`
// once per step, so the stiffness (2π / response)² and the damping 2 · fraction · 2π / response of that spring are
// scaled by the step to match.
SpringAnimation {
    property real response: 0.5
    property real dampingFraction: 0.825
    readonly property real angularFrequency: 2 * Math.PI / response

    spring: angularFrequency * angularFrequency * 0.016
    damping: 2 * dampingFraction * angularFrequency * 0.016
    epsilon: 0.002
}
