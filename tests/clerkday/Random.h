#pragma once
// The clerk's day draws every choice from a generator seeded by the run's
// seed and the place it is used (round, workstation), so one seed gives the
// same choices again; only the interleaving of the processes varies.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <random>

namespace clerkday {

// Mixes the parts of a seed so that neighbouring seeds give unrelated
// sequences.
inline quint64 mixSeed(quint64 seed, quint64 a = 0, quint64 b = 0) {
    quint64 x = seed ^ (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

class Rng {
public:
    explicit Rng(quint64 seed, quint64 a = 0, quint64 b = 0) : engine_(mixSeed(seed, a, b)) {}

    // A whole number from lo to hi, both included.
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(engine_) < p; }
    template <class T> const T& pick(const QList<T>& list) { return list.at(range(0, int(list.size()) - 1)); }
    // An index into weights, each drawn in proportion to its weight.
    int weighted(const QList<double>& weights) {
        double total = 0;
        for (double w : weights)
            total += w;
        double at = std::uniform_real_distribution<double>(0, total)(engine_);
        for (int i = 0; i < weights.size(); ++i) {
            if (at < weights[i])
                return i;
            at -= weights[i];
        }
        return int(weights.size()) - 1;
    }

private:
    std::mt19937_64 engine_;
};

} // namespace clerkday
