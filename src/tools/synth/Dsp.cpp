/*
 * Renders tones into sample buffers and treats the finished buffers. For each sample, add() sums
 * the voices, filters the sum, applies envelope and gain and adds the result to what the buffer
 * already holds, so layers mix by repeated calls. Each call starts its own generator from the
 * tone's seed. The whole-buffer helpers work in place; scaling to a peak belongs after mixing,
 * since later additions change the peak.
 */
#include "tools/synth/Dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

double Rng::uniform() {
    // The multiplication wraps modulo 2^64. The top 53 bits divided by 2^53 give a value from 0 up
    // to but not including 1.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
}

namespace {

// Removes most of the aliasing of a hard edge (polyBLEP).
double blep(double t, double dt) {
    // Just after the wrap the correction runs from -1 to 0, and just before it from 0 to 1, each
    // over one sample's phase step.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double envelope(const Env& e, double t, double gate) {
    auto held = [&](double u) {
        if (u < e.attack) return e.attack > 0 ? u / e.attack : 1.0;
        // Without a decay the level stays at 1 and sustain is not read.
        if (e.decay <= 0) return 1.0;
        return e.sustain + (1 - e.sustain) * std::exp(-(u - e.attack) / e.decay);
    };
    if (t < gate) return held(t);
    // After six time constants exp gives about 0.0025; the linear factor brings that to exactly 0.
    // The release starts from the level reached at the gate, even in mid attack.
    double tail = 6 * e.release;
    double r = t - gate;
    if (r >= tail || tail <= 0) return 0;
    return held(gate) * std::exp(-r / e.release) * (1 - r / tail);
}

// Topology-preserving state-variable filter (stable at any cutoff).
struct Svf {
    double ic1 = 0, ic2 = 0, g = 0, k = 2, a1 = 0, a2 = 0, a3 = 0;
    void set(double hz, double res) {
        // The tangent grows without bound toward half the sample rate, so the cutoff stops at
        // 19845 Hz.
        hz = std::clamp(hz, 10.0, RATE * 0.45);
        g = std::tan(M_PI * hz / RATE);
        k = 2 - 2 * std::clamp(res, 0.0, 0.95);
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    double low(double v0) {
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return v2;
    }
};

} // namespace

void add(Buffer& buf, const Tone& t) {
    const double total = t.gate + 6 * t.env.release;
    const size_t start = static_cast<size_t>(std::max(0.0, t.at) * RATE);
    const size_t n = static_cast<size_t>(total * RATE) + 1;
    if (buf.size() < start + n) buf.resize(start + n, 0.0);

    Rng rng(t.seed);
    const int voices = std::max(1, t.voices);
    std::vector<double> phase(static_cast<size_t>(voices)), ratio(static_cast<size_t>(voices));
    for (int v = 0; v < voices; ++v) {
        phase[static_cast<size_t>(v)] = voices > 1 ? rng.uniform() : 0.0;
        // Spreads the voices evenly around the pitch: 3 voices with detune 40 get -20, 0 and 20
        // cents.
        double cents = voices > 1 ? t.detune * (static_cast<double>(v) / (voices - 1) - 0.5) : 0.0;
        ratio[static_cast<size_t>(v)] = std::pow(2.0, cents / 1200.0);
    }
    const double norm = 1.0 / std::sqrt(static_cast<double>(voices));
    const double sweep = t.freqEnd > 0 && t.freq > 0 ? std::log(t.freqEnd / t.freq) : 0.0;
    const double lpSweep = t.lowpass > 0 && t.lowpassEnd > 0 ? std::log(t.lowpassEnd / t.lowpass) : 0.0;
    Svf lp1, lp2;
    const double hpA = t.highpass > 0 ? std::exp(-2 * M_PI * t.highpass / RATE) : 0.0;
    double hpIn = 0, hpOut = 0;

    for (size_t i = 0; i < n; ++i) {
        const double time = static_cast<double>(i) / RATE;
        const double amp = envelope(t.env, time, t.gate);
        // Stays at 1 after the gate, so pitch and cutoff hold their end values through the
        // release.
        const double along = std::min(1.0, t.gate > 0 ? time / t.gate : 1.0);
        double f = t.freq * std::exp(sweep * along);
        if (t.vibratoHz > 0)
            f *= std::pow(2.0, t.vibratoCents / 1200.0 * std::sin(2 * M_PI * t.vibratoHz * time));
        double s = 0;
        for (size_t v = 0; v < phase.size(); ++v) {
            const double dt = std::min(0.5, f * ratio[v] / RATE);
            double& p = phase[v];
            switch (t.wave) {
            case Wave::Sine:
                s += std::sin(2 * M_PI * p);
                break;
            case Wave::Triangle:
                s += 4 * std::fabs(p - 0.5) - 1;
                break;
            case Wave::Saw:
                s += 2 * p - 1 - blep(p, dt);
                break;
            case Wave::Square: {
                // q is the phase counted from the falling edge: it wraps to 0 where p reaches
                // duty.
                double q = p + (1 - t.duty);
                q -= std::floor(q);
                s += (p < t.duty ? 1.0 : -1.0) + blep(p, dt) - blep(q, dt);
                break;
            }
            case Wave::Noise:
                s += rng.bipolar();
                break;
            }
            p += dt;
            p -= std::floor(p);
        }
        s *= norm;
        if (t.lowpass > 0) {
            // Coefficients are renewed every 32 samples, about 0.7 ms; sample 0 is included, so
            // they are set before their first use.
            if ((i & 31) == 0) {
                double c = t.lowpass * std::exp(lpSweep * along);
                lp1.set(c, t.resonance);
                lp2.set(c, 0);
            }
            s = lp2.low(lp1.low(s));
        }
        if (hpA > 0) {
            hpOut = hpA * (hpOut + s - hpIn);
            hpIn = s;
            s = hpOut;
        }
        buf[start + i] += s * amp * t.gain;
    }
}

double peak(const Buffer& b) {
    double p = 0;
    for (double v : b)
        p = std::max(p, std::fabs(v));
    return p;
}

void scaleToPeak(Buffer& b, double dbfs) {
    double p = peak(b);
    // A silent buffer has no peak to divide by.
    if (p <= 0) return;
    double k = std::pow(10.0, dbfs / 20.0) / p;
    for (double& v : b)
        v *= k;
}

void fadeIn(Buffer& b, double seconds) {
    size_t n = std::min(b.size(), static_cast<size_t>(seconds * RATE));
    for (size_t i = 0; i < n; ++i)
        b[i] *= static_cast<double>(i) / static_cast<double>(n);
}

void fadeOut(Buffer& b, double seconds) {
    size_t n = std::min(b.size(), static_cast<size_t>(seconds * RATE));
    for (size_t i = 0; i < n; ++i)
        b[b.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(n);
}

void wrapLoop(Buffer& b, size_t length) {
    if (length == 0) return;
    if (b.size() < length) b.resize(length, 0.0);
    // With length 100, sample 250 is added to sample 50.
    for (size_t i = length; i < b.size(); ++i)
        b[i % length] += b[i];
    b.resize(length);
}

void echo(Buffer& b, double delaySeconds, double feedback, double mix) {
    size_t d = static_cast<size_t>(delaySeconds * RATE);
    if (d == 0) return;
    Buffer wet(b.size(), 0.0);
    // Reading wet back makes repeats at d, 2d and on, each feedback times the last; the buffer
    // does not grow, so repeats past its end are lost.
    for (size_t i = d; i < b.size(); ++i)
        wet[i] = (b[i - d] + wet[i - d] * feedback);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] += wet[i] * mix;
}

void drive(Buffer& b, double amount) {
    for (double& v : b)
        v = std::tanh(v * amount) / std::tanh(amount);
}

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

int noteNumber(const std::string& name) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int n = base[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#')
        n++, i++;
    else if (name[i] == 'b')
        n--, i++;
    if (i >= name.size()) return -1;
    int oct = 0;
    bool neg = name[i] == '-';
    if (neg) i++;
    if (i >= name.size()) return -1;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        oct = oct * 10 + (name[i] - '0');
    }
    // C4 gives 4 * 12 + 12 + 0 = 60, and Bb2 gives 24 + 12 + 10 = 46.
    return (neg ? -oct : oct) * 12 + 12 + n;
}

} // namespace synth
