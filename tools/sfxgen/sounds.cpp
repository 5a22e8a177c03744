// The sound table. Each entry is tuned by ear and by its spectrum; the five
// brick breaks are one pentatonic step apart so that a run of breaks plays a
// little tune, and the two looping sounds use modulation rates that repeat
// exactly within their loop.
#include <cmath>
#include <initializer_list>

#include "tools/sfxgen/synth.h"

namespace sfx {
namespace {

// Fluent voice builder: cV(eWave::Sine, 440).To(880).Env(0.01, 0, 0.3)
struct cV {
    // The voice being built; fields not set through the methods below keep the sVoice defaults,
    // such as a 0.003 s attack, a 0.2 s decay and volume 1.
    sVoice v;
    // Only wave and start frequency are required; each setter returns *this so calls chain in any
    // order, and a later call of the same setter overwrites an earlier one.
    cV(eWave w, float f) {
        v.wave = w;
        v.freq = f;
    }
    // Sets the end of an exponential pitch slide; leaving it at 0 keeps the pitch fixed.
    cV& To(float f) {
        v.freqEnd = f;
        return *this;
    }
    // Attack, hold and decay in seconds; their sum is the voice length the renderer uses, so
    // Env(0.002, 0.02, 0.22) lasts 0.242 s.
    cV& Env(float a, float h, float d) {
        v.attack = a;
        v.hold = h;
        v.decay = d;
        return *this;
    }
    // Start time from the beginning of the sound, used to sequence notes inside one sound.
    cV& At(float s) {
        v.start = s;
        return *this;
    }
    cV& Vol(float x) {
        v.volume = x;
        return *this;
    }
    // Pulse width only matters for square waves; the default end of -1 keeps it constant, while
    // any end from 0 up sweeps linearly to it over the voice.
    cV& Duty(float a, float b = -1.0f) {
        v.duty = a;
        v.dutyEnd = b;
        return *this;
    }
    // Depth in semitones and rate in Hz; depth 0 disables vibrato.
    cV& Vib(float depth, float rate) {
        v.vibDepth = depth;
        v.vibRate = rate;
        return *this;
    }
    // Lowers the level by up to depth (0..1) at rate Hz; depth 0 disables tremolo.
    cV& Trem(float depth, float rate) {
        v.tremDepth = depth;
        v.tremRate = rate;
        return *this;
    }
    // An end of 0 keeps the cutoff fixed; otherwise it sweeps exponentially from a to b, so
    // Lp(300, 4000) opens the filter over the voice.
    cV& Lp(float a, float b = 0.0f) {
        v.lowpass = a;
        v.lowpassEnd = b;
        return *this;
    }
    cV& Hp(float f) {
        v.highpass = f;
        return *this;
    }
    // Extra gain at the start of the hold that fades out over it; it has no effect when hold is 0.
    cV& Punch(float p) {
        v.punch = p;
        return *this;
    }
    // The implicit conversion lets a chain go straight into an initializer list of sVoice or into
    // push_back.
    operator sVoice() const { return v; }
};

// Note name ("c5", "f#4", "bb3") to Hz, A4 = 440.
float N(const char* s) {
    // Semitones above C for each letter, indexed from 'a'; input must be a lowercase letter a to
    // g, an optional '#' or 'b', then one octave digit, and none of this is checked.
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    int semis = kSteps[s[0] - 'a'];
    int i = 1;
    if (s[i] == '#') {
        ++semis;
        ++i;
    } else if (s[i] == 'b') {
        --semis;
        ++i;
    }
    // Only one digit is read, so octaves run from 0 to 9.
    const int octave = s[i] - '0';
    // Subtracting 9 counts from A instead of C: for "c5", 0 + 12 - 9 = 3 semitones, giving 440 *
    // 2^(3/12) ≈ 523.25 Hz; for "bb3", 10 - 12 - 9 = -11, about 233.08 Hz.
    const int fromA4 = semis + 12 * (octave - 4) - 9;
    return 440.0f * std::pow(2.0f, fromA4 / 12.0f);
}

// A run of notes, one voice each.
void Notes(sSound& s, eWave w, std::initializer_list<const char*> notes, float step, float start, float hold,
           float decay, float vol, float duty = 0.5f) {
    // Each note starts step seconds after the previous one; when the fixed 0.004 s attack plus
    // hold and decay exceeds step, consecutive notes overlap.
    float t = start;
    for (const char* n : notes) {
        // All notes share a 0.004 s attack and a constant 7000 Hz low-pass that softens the square
        // edges.
        s.voices.push_back(cV(w, N(n)).At(t).Env(0.004f, hold, decay).Vol(vol).Duty(duty).Lp(7000));
        t += step;
    }
}

// The whole mix is normalised so its peak equals level, so level sets loudness and voice volumes
// only set the balance between voices.
sSound Make(const char* name, std::initializer_list<sVoice> voices, float level = 0.8f) {
    sSound s;
    s.name = name;
    s.voices = voices;
    s.level = level;
    return s;
}

// A square at the note, a sine an octave up and a short falling noise burst whose volume is grit;
// for "c5" the tones are about 523 and 1047 Hz.
sSound BrickBreak(const char* name, const char* note, float grit) {
    const float f = N(note);
    return Make(name, {cV(eWave::Square, f).Env(0.002f, 0.02f, 0.22f).Duty(0.25f).Lp(6000).Vol(0.6f),
                       cV(eWave::Sine, f * 2.0f).Env(0.002f, 0.0f, 0.18f).Vol(0.35f),
                       cV(eWave::Noise, 9000).To(2500).Env(0.001f, 0.0f, 0.07f).Hp(1500).Vol(grit)});
}

// Noise whose hold rate falls to 30 percent while its low-pass closes from 3000 to 180 Hz, a sine
// thump sliding from 90 to 28 Hz over 60 percent of length, and a short high-passed crack;
// explosion1 gives noise from 5500 to 1650 Hz and a 0.45 s thump decay.
sSound Explosion(const char* name, float noiseRate, float length, float thump) {
    return Make(name,
                {cV(eWave::Noise, noiseRate)
                     .To(noiseRate * 0.3f)
                     .Env(0.003f, 0.05f, length)
                     .Lp(3000, 180)
                     .Punch(0.6f),
                 cV(eWave::Sine, 90).To(28).Env(0.002f, 0.04f, length * 0.6f).Vol(thump),
                 cV(eWave::Noise, 4000).Env(0.001f, 0.0f, 0.12f).Hp(800).Vol(0.3f)},
                0.9f);
}

// Render then renders 0.1 s past seconds and cross-fades that tail into the head, so voices should
// last at least seconds + 0.1; the loop voices below use Env(0, 1.2, 0), which stays at full level
// for 1.2 s with no division by a zero attack.
sSound Loop(const char* name, float seconds, std::initializer_list<sVoice> voices, float level) {
    sSound s = Make(name, voices, level);
    s.loop = true;
    s.loopLength = seconds;
    return s;
}

// Notes hold for 60 percent of a step and decay over 1.2 steps, then the last note is stretched to
// lastHold for both hold and decay; notes must not be empty, because back() is used.
sSound Jingle(const char* name, eWave w, std::initializer_list<const char*> notes, float step, float lastHold,
              float duty, float level = 0.75f) {
    sSound s = Make(name, {}, level);
    Notes(s, w, notes, step, 0.0f, step * 0.6f, step * 1.2f, 0.7f, duty);
    // For bonus_good (step 0.07), the first three notes last 0.004 + 0.042 + 0.084 s, and the
    // final c6 at 0.21 s lasts 0.004 + 0.15 + 0.15 s.
    s.voices.back().hold = lastHold;
    s.voices.back().decay = lastHold;
    return s;
}

}  // namespace

// Sounds are pushed in a fixed order; the position comments count entries, so inserting or
// removing one shifts every later number, while output files are named only after each sound's
// name.
std::vector<sSound> GameSounds() {
    using W = eWave;
    std::vector<sSound> t;
    // 0-1: ball against bat and wall.
    t.push_back(Make("ball_bat", {cV(W::Triangle, N("g4")).To(N("b4")).Env(0.002f, 0.01f, 0.13f).Punch(0.5f),
                                  cV(W::Sine, N("g5")).Env(0.002f, 0.0f, 0.09f).Vol(0.4f)}));
    // Level 0.6 instead of the default 0.8 makes the wall hit quieter than the bat hit after
    // normalisation.
    t.push_back(Make("ball_wall",
                     {cV(W::Square, 230).To(190).Env(0.001f, 0.0f, 0.06f).Duty(0.3f).Lp(2500),
                      cV(W::Noise, 6000).Env(0.001f, 0.0f, 0.02f).Hp(2000).Vol(0.3f)},
                     0.6f));
    // 2-6: brick destroyed, a pentatonic run.
    t.push_back(BrickBreak("ball_brick_death0", "c5", 0.30f));
    t.push_back(BrickBreak("ball_brick_death1", "d5", 0.32f));
    t.push_back(BrickBreak("ball_brick_death2", "e5", 0.34f));
    t.push_back(BrickBreak("ball_brick_death3", "g5", 0.36f));
    // Grit rises by 0.02 per step, so the noise burst grows a little with each higher note of the
    // run.
    t.push_back(BrickBreak("ball_brick_death4", "a5", 0.38f));
    // 7-8: brick damaged; indestructible or locked brick.
    t.push_back(Make("ball_brick",
                     {cV(W::Triangle, 190).To(140).Env(0.001f, 0.01f, 0.11f),
                      cV(W::Noise, 3000).Env(0.001f, 0.0f, 0.05f).Lp(1800).Vol(0.6f)},
                     0.7f));
    // Two square tones plus a noise tick with only a 0.0005 s attack and a 0.015 s decay give a
    // hard hit with no pitch slide.
    t.push_back(Make("ball_brick_lock",
                     {cV(W::Square, 1245).Env(0.001f, 0.0f, 0.16f).Duty(0.4f).Lp(5000).Vol(0.5f),
                      cV(W::Square, 1867).Env(0.001f, 0.0f, 0.12f).Duty(0.3f).Lp(5000).Vol(0.4f),
                      cV(W::Noise, 11000).Env(0.0005f, 0.0f, 0.015f).Hp(3000).Vol(0.5f)},
                     0.6f));
    // 9-10: ball against robots.
    t.push_back(Make("ball_robot0",
                     {cV(W::Square, 320).To(150).Env(0.001f, 0.02f, 0.14f).Duty(0.5f).Trem(0.6f, 45).Lp(3000),
                      cV(W::Noise, 5000).Env(0.001f, 0.0f, 0.03f).Hp(1200).Vol(0.4f)}));
    // The same recipe as ball_robot0, with a lower slide, a narrower pulse and a slower 38 Hz
    // tremolo, so the two robot hits differ.
    t.push_back(
        Make("ball_robot1",
             {cV(W::Square, 270).To(120).Env(0.001f, 0.02f, 0.14f).Duty(0.35f).Trem(0.6f, 38).Lp(3000),
              cV(W::Noise, 5000).Env(0.001f, 0.0f, 0.03f).Hp(1200).Vol(0.4f)}));
    // 11-12: magnet catch; reflector.
    t.push_back(Make("ball_magnet", {cV(W::Saw, 130).To(110).Env(0.002f, 0.05f, 0.2f).Vib(0.4f, 18).Lp(1400),
                                     cV(W::Sine, 520).To(260).Env(0.002f, 0.0f, 0.08f).Vol(0.5f)}));
    // The sine rises from e6 to b6 over its 0.221 s, above a fixed e5 triangle.
    t.push_back(Make("ball_reflector",
                     {cV(W::Sine, N("e6")).To(N("b6")).Env(0.001f, 0.02f, 0.2f),
                      cV(W::Triangle, N("e5")).Env(0.001f, 0.0f, 0.15f).Vol(0.5f)},
                     0.7f));
    // 13-17: ball bonuses.
    t.push_back(Make("ball_speed_down", {cV(W::Triangle, 880).To(200).Env(0.01f, 0.25f, 0.25f).Vib(0.3f, 7),
                                         cV(W::Sine, 440).To(100).Env(0.01f, 0.25f, 0.25f).Vol(0.4f)}));
    {
        // Three square notes 70 ms apart, each lasting 0.114 s, so they overlap into a quick
        // rising arpeggio.
        sSound s = Make("ball_triple", {}, 0.75f);
        Notes(s, W::Square, {"c6", "e6", "g6"}, 0.07f, 0.0f, 0.03f, 0.08f, 0.7f, 0.25f);
        t.push_back(s);
    }
    // Each saw lasts 0.65 s while its low-pass opens exponentially from 300 to 4000 Hz, which
    // makes the three-note chord swell.
    t.push_back(Make("ball_defence",
                     {cV(W::Saw, N("c4")).Env(0.05f, 0.25f, 0.35f).Lp(300, 4000).Vol(0.5f),
                      cV(W::Saw, N("g4")).Env(0.05f, 0.25f, 0.35f).Lp(300, 4000).Vol(0.4f),
                      cV(W::Saw, N("c5")).Env(0.05f, 0.25f, 0.35f).Lp(300, 4000).Vol(0.35f).Vib(0.1f, 5)}));
    // A 23 Hz tremolo of depth 0.7 chops the noise while the square rises from 200 to 700 Hz.
    t.push_back(Make("ball_explosive",
                     {cV(W::Noise, 12000).Env(0.01f, 0.3f, 0.15f).Hp(2500).Trem(0.7f, 23).Vol(0.5f),
                      cV(W::Square, 200).To(700).Env(0.01f, 0.3f, 0.15f).Duty(0.4f).Lp(3000).Vol(0.6f)}));
    // The square slides exponentially from 220 to 1320 Hz over 0.405 s, so the pitch climbs by
    // equal musical intervals per unit of time.
    t.push_back(
        Make("ball_speed_up",
             {cV(W::Square, 220).To(1320).Env(0.005f, 0.25f, 0.15f).Duty(0.5f).Vib(0.3f, 12).Lp(5000)}));
    // 18-19: blinking ball; weapon armed.
    t.push_back(Make(
        "ball_blinking",
        {cV(W::Sine, 1047).Env(0.002f, 0.03f, 0.02f), cV(W::Sine, 1397).At(0.08f).Env(0.002f, 0.03f, 0.02f)},
        0.6f));
    // Two identical noise ticks 0.1 s apart, with a low square thud under the first, then a rising
    // blip at 0.16 s.
    t.push_back(
        Make("weapon",
             {cV(W::Noise, 8000).Env(0.001f, 0.0f, 0.03f).Hp(1500).Vol(0.6f),
              cV(W::Square, 160).Env(0.001f, 0.0f, 0.04f).Lp(2000).Vol(0.5f),
              cV(W::Noise, 8000).At(0.1f).Env(0.001f, 0.0f, 0.03f).Hp(1500).Vol(0.6f),
              cV(W::Square, 400).To(820).At(0.16f).Env(0.005f, 0.08f, 0.1f).Duty(0.25f).Lp(5000).Vol(0.5f)}));
    // 20-21: bullets and laser.
    t.push_back(Make("gun",
                     {cV(W::Square, 1300).To(280).Env(0.001f, 0.0f, 0.07f).Duty(0.5f).Lp(5000),
                      cV(W::Noise, 9000).Env(0.001f, 0.0f, 0.03f).Hp(2000).Vol(0.3f)},
                     0.55f));
    // Both voices sweep down over 0.272 s, with the square starting at half the saw's frequency; a
    // 30 Hz vibrato of half a semitone roughens the saw.
    t.push_back(
        Make("laser", {cV(W::Saw, 1900).To(220).Env(0.002f, 0.05f, 0.22f).Vib(0.5f, 30).Lp(6000),
                       cV(W::Square, 950).To(110).Env(0.002f, 0.05f, 0.22f).Duty(0.2f).Vol(0.4f).Lp(4000)}));
    // 22: bat attraction beam, looping (1 s; 110 and 220 Hz and 6 Hz repeat exactly).
    t.push_back(Loop("attraction", 1.0f,
                     {cV(W::Saw, 110).Env(0.0f, 1.2f, 0.0f).Lp(900).Trem(0.35f, 6),
                      cV(W::Sine, 220).Env(0.0f, 1.2f, 0.0f).Vol(0.5f).Vib(0.15f, 3),
                      cV(W::Sine, 330).Env(0.0f, 1.2f, 0.0f).Vol(0.25f).Trem(0.8f, 2)},
                     0.6f));
    // 23-29.
    t.push_back(Make("cannon",
                     {cV(W::Sine, 160).To(38).Env(0.001f, 0.03f, 0.35f).Punch(0.5f),
                      cV(W::Noise, 2500).To(600).Env(0.001f, 0.02f, 0.3f).Lp(900).Vol(0.7f)},
                     0.9f));
    {
        // Hold 0 turns each note into an attack straight into decay; five sines 50 ms apart rise
        // over a faint high-passed noise shimmer.
        sSound s = Make("brick_prize", {}, 0.7f);
        Notes(s, W::Sine, {"e6", "a6", "c#7", "e7", "a7"}, 0.05f, 0.0f, 0.0f, 0.25f, 0.6f);
        s.voices.push_back(cV(W::Noise, 14000).Env(0.02f, 0.1f, 0.2f).Hp(6000).Vol(0.12f));
        t.push_back(s);
    }
    // A falling sine with a 14 Hz tremolo, over noise whose low-pass closes from 6000 to 800 Hz.
    t.push_back(Make("brick_invisible",
                     {cV(W::Sine, 1600).To(500).Env(0.02f, 0.2f, 0.4f).Trem(0.5f, 14),
                      cV(W::Noise, 10000).Env(0.05f, 0.1f, 0.4f).Lp(6000, 800).Vol(0.25f)},
                     0.6f));
    // A one-semitone vibrato at 14 Hz makes the 180 to 420 Hz rise wobble.
    t.push_back(Make("brick_jump",
                     {cV(W::Square, 180).To(420).Env(0.002f, 0.05f, 0.25f).Duty(0.5f).Vib(1.0f, 14).Lp(2500)},
                     0.6f));
    // Both sines share the same 2-semitone, 8 Hz vibrato so they move together; only the lower one
    // has tremolo.
    t.push_back(Make("magnetto",
                     {cV(W::Sine, 300).Env(0.03f, 0.3f, 0.2f).Vib(2.0f, 8).Trem(0.4f, 16),
                      cV(W::Sine, 603).Env(0.03f, 0.3f, 0.2f).Vib(2.0f, 8).Vol(0.3f)},
                     0.55f));
    // One voice rises from 300 to 2400 Hz while the other falls from 600 to 150 Hz, each with
    // tremolo at its own rate.
    t.push_back(Make("teleport",
                     {cV(W::Triangle, 300).To(2400).Env(0.01f, 0.2f, 0.25f).Trem(0.6f, 22),
                      cV(W::Sine, 600).To(150).Env(0.01f, 0.2f, 0.25f).Vol(0.4f).Trem(0.6f, 17)},
                     0.7f));
    {
        // The notes a3, f3 and d3 start 0.2 s apart and each lasts 0.25 s, so neighbours overlap
        // by 0.05 s while the pulse narrows from 0.3 to 0.1 and the low-pass closes from 1800 to
        // 600 Hz.
        sSound s = Make("robot_evil", {}, 0.75f);
        const char* notes[] = {"a3", "f3", "d3"};
        for (int i = 0; i < 3; ++i)
            s.voices.push_back(cV(W::Square, N(notes[i]))
                                   .At(i * 0.2f)
                                   .Env(0.01f, 0.12f, 0.12f)
                                   .Duty(0.3f, 0.1f)
                                   .Vib(0.5f, 9)
                                   .Lp(1800, 600));
        t.push_back(s);
    }
    // 30-33: robots.
    t.push_back(Make("robot_death",
                     {cV(W::Square, 600).To(55).Env(0.002f, 0.1f, 0.4f).Duty(0.5f, 0.1f).Lp(3000),
                      cV(W::Noise, 6000).To(1500).Env(0.002f, 0.05f, 0.4f).Lp(4000, 300).Vol(0.8f)},
                     0.85f));
    // Two identical rising sweeps; the first lasts 0.21 s and the second starts at 0.22 s, which
    // leaves a 10 ms gap between them.
    t.push_back(Make("kamikaze_start",
                     {cV(W::Square, 400).To(1100).Env(0.01f, 0.15f, 0.05f).Duty(0.5f).Lp(4000),
                      cV(W::Square, 400).To(1100).At(0.22f).Env(0.01f, 0.15f, 0.1f).Duty(0.5f).Lp(4000)},
                     0.65f));
    // 32: kamikaze dive, looping (1 s; a 4 Hz siren).
    t.push_back(Loop("kamikaze", 1.0f,
                     {cV(W::Square, 800).Env(0.0f, 1.2f, 0.0f).Duty(0.4f).Vib(2.5f, 4).Lp(2500),
                      cV(W::Noise, 3000).Env(0.0f, 1.2f, 0.0f).Lp(700).Vol(0.4f)},
                     0.55f));
    // A low tremolo square and dull noise, then a sharp noise tick at 0.3 s, near the end of both.
    t.push_back(Make("gate",
                     {cV(W::Square, 90).To(65).Env(0.01f, 0.15f, 0.15f).Duty(0.5f).Trem(0.5f, 20).Lp(800),
                      cV(W::Noise, 2000).Env(0.01f, 0.1f, 0.2f).Lp(600).Vol(0.6f),
                      cV(W::Noise, 9000).At(0.3f).Env(0.001f, 0.0f, 0.03f).Hp(2000).Vol(0.5f)},
                     0.7f));
    // 34-36: explosions.
    t.push_back(Explosion("explosion0", 7000, 0.6f, 0.9f));
    // The three explosions differ only in noise rate, length and thump volume, so they share one
    // character at different pitches and lengths.
    t.push_back(Explosion("explosion1", 5500, 0.75f, 1.0f));
    t.push_back(Explosion("explosion2", 8500, 0.9f, 0.8f));
    // 37-38: shell; bat flying away.
    t.push_back(Make("s300",
                     {cV(W::Sine, 190).To(60).Env(0.001f, 0.02f, 0.15f).Punch(0.4f),
                      cV(W::Noise, 10000).Env(0.02f, 0.05f, 0.25f).Hp(1500).Lp(7000, 2000).Vol(0.5f)},
                     0.75f));
    // A 0.3 s attack and filters that open from 300 to 5000 Hz and from 600 to 2500 Hz make a
    // swelling whoosh over 1.6 s.
    t.push_back(Make("jetfly",
                     {cV(W::Noise, 3000).To(12000).Env(0.3f, 0.7f, 0.6f).Lp(300, 5000),
                      cV(W::Saw, 70).To(320).Env(0.3f, 0.7f, 0.6f).Lp(600, 2500).Vol(0.4f)},
                     0.8f));
    // 39-40: bonuses.
    t.push_back(Jingle("bonus_good", W::Square, {"c5", "e5", "g5", "c6"}, 0.07f, 0.15f, 0.25f));
    // Both saws fall three semitones, from e4 to c#4 and from bb3 to g3.
    t.push_back(Make("bonus_bad",
                     {cV(W::Saw, N("e4")).To(N("c#4")).Env(0.01f, 0.3f, 0.2f).Vib(0.3f, 6).Lp(1500),
                      cV(W::Saw, N("bb3")).To(N("g3")).Env(0.01f, 0.3f, 0.2f).Lp(1200).Vol(0.6f)},
                     0.7f));
    // 41-46.
    {
        // A high-passed noise crash plus five sine pings started 30 ms apart, in the listed order
        // rather than sorted by pitch.
        sSound s = Make("breakage", {cV(W::Noise, 9000).Env(0.001f, 0.02f, 0.25f).Hp(2000).Vol(0.6f)}, 0.75f);
        const float pings[] = {2637, 3322, 2093, 3951, 2794};
        for (int i = 0; i < 5; ++i)
            s.voices.push_back(cV(W::Sine, pings[i]).At(0.03f * i).Env(0.001f, 0.0f, 0.18f).Vol(0.35f));
        t.push_back(s);
    }
    // The pulse widens from 0.1 to 0.5 while the pitch rises; small below reverses both the slide
    // and the sweep.
    t.push_back(
        Make("big", {cV(W::Square, 180).To(760).Env(0.005f, 0.2f, 0.15f).Duty(0.1f, 0.5f).Lp(4000)}, 0.65f));
    t.push_back(Make(
        "small", {cV(W::Square, 760).To(180).Env(0.005f, 0.15f, 0.15f).Duty(0.5f, 0.1f).Lp(4000)}, 0.65f));
    {
        // e6, then a6 60 ms later; the first note is short so the second rings out.
        sSound s = Make("score", {}, 0.7f);
        s.voices.push_back(cV(W::Square, N("e6")).Env(0.002f, 0.05f, 0.02f).Duty(0.5f).Lp(7000).Vol(0.6f));
        s.voices.push_back(
            cV(W::Square, N("a6")).At(0.06f).Env(0.002f, 0.1f, 0.25f).Duty(0.5f).Lp(7000).Vol(0.6f));
        t.push_back(s);
    }
    {
        sSound s = Make("life", {}, 0.75f);
        // Five notes 80 ms apart, the last one starting at 0.32 s.
        Notes(s, W::Square, {"c5", "g5", "c6", "e6", "g6"}, 0.08f, 0.0f, 0.04f, 0.1f, 0.6f, 0.25f);
        // i % 2 picks a6, g6, a6 and g6 at 0.42, 0.47, 0.52 and 0.57 s, a trill before the final
        // c7 at 0.62 s.
        for (int i = 0; i < 4; ++i)
            s.voices.push_back(cV(W::Square, N(i % 2 ? "g6" : "a6"))
                                   .At(0.42f + i * 0.05f)
                                   .Env(0.002f, 0.02f, 0.05f)
                                   .Duty(0.25f)
                                   .Lp(7000)
                                   .Vol(0.45f));
        s.voices.push_back(cV(W::Triangle, N("c7")).At(0.62f).Env(0.002f, 0.1f, 0.3f).Vol(0.5f));
        t.push_back(s);
    }
    {
        sSound s = Make("life_dec", {}, 0.75f);
        const char* notes[] = {"g4", "f#4", "f4"};
        // g4, f#4 and f4 each fall a semitone, 0.18 s apart; the closing note starts at 0.54 s = 3
        // × 0.18 and slides from e4 to d4.
        for (int i = 0; i < 3; ++i)
            s.voices.push_back(
                cV(W::Saw, N(notes[i])).At(i * 0.18f).Env(0.01f, 0.1f, 0.08f).Lp(1600).Vol(0.7f));
        s.voices.push_back(
            cV(W::Saw, N("e4")).To(N("d4")).At(0.54f).Env(0.01f, 0.2f, 0.4f).Vib(0.3f, 5).Lp(1600).Vol(0.7f));
        t.push_back(s);
    }
    // 47-52.
    t.push_back(Make("bomb",
                     {cV(W::Sine, 1700).To(550).Env(0.05f, 0.6f, 0.2f).Vol(0.8f),
                      cV(W::Noise, 8000).Env(0.05f, 0.6f, 0.2f).Hp(3000).Vol(0.1f)},
                     0.55f));
    // The triangles at 300 and 306 Hz are 6 Hz apart, so they beat, and their different vibrato
    // rates keep the wobble irregular.
    t.push_back(Make("drunk",
                     {cV(W::Triangle, 300).Env(0.02f, 0.4f, 0.3f).Vib(4.0f, 3),
                      cV(W::Triangle, 306).Env(0.02f, 0.4f, 0.3f).Vib(3.0f, 2.3f).Vol(0.7f)},
                     0.65f));
    {
        sSound s = Make("crazy", {}, 0.65f);
        const char* notes[] = {"c5", "g5", "d#5", "b5", "f#5", "c#6", "a5", "e6"};
        // Eight notes 60 ms apart, each 0.072 s long, so neighbours overlap by 12 ms.
        for (int i = 0; i < 8; ++i)
            s.voices.push_back(cV(W::Square, N(notes[i]))
                                   .At(i * 0.06f)
                                   .Env(0.002f, 0.03f, 0.04f)
                                   .Duty(0.5f)
                                   .Lp(6000)
                                   .Vol(0.6f));
        t.push_back(s);
    }
    {
        sSound s = Make(
            "freeze", {cV(W::Noise, 14000).Env(0.01f, 0.2f, 0.5f).Hp(4000).Lp(12000, 3000).Vol(0.3f)}, 0.65f);
        // Four falling sine notes over a noise wash whose low-pass closes from 12000 to 3000 Hz.
        Notes(s, W::Sine, {"b6", "f#6", "d#6", "b5"}, 0.09f, 0.0f, 0.05f, 0.35f, 0.5f);
        t.push_back(s);
    }
    // A depth of 0.9 at 31 Hz drops the noise level to 10 percent on every tremolo cycle.
    t.push_back(Make("lighting",
                     {cV(W::Noise, 3500).Env(0.001f, 0.15f, 0.25f).Trem(0.9f, 31).Hp(500).Vol(0.8f),
                      cV(W::Saw, 60).Env(0.001f, 0.15f, 0.25f).Lp(2000).Vol(0.4f)},
                     0.75f));
    // Both voices have a slow 0.3 s attack; the noise filter opens from 300 to 1200 Hz while the
    // sine falls.
    t.push_back(Make("meteor",
                     {cV(W::Noise, 1500).Env(0.3f, 0.4f, 0.4f).Lp(300, 1200),
                      cV(W::Sine, 95).To(45).Env(0.3f, 0.4f, 0.4f).Vol(0.6f)},
                     0.8f));
    // 53-54: repair, a ratchet.
    for (int k = 0; k < 2; ++k) {
        // k picks the variant: repair1 uses a noise rate of 8500 instead of 7000 and a triangle
        // slide of 500 to 900 Hz instead of 400 to 750 Hz.
        sSound s = Make(k ? "repair1" : "repair0", {}, 0.65f);
        // Six noise ticks 55 ms apart.
        for (int i = 0; i < 6; ++i)
            s.voices.push_back(
                cV(W::Noise, 7000 + 1500 * k).At(i * 0.055f).Env(0.001f, 0.0f, 0.02f).Hp(2500).Vol(0.7f));
        s.voices.push_back(
            cV(W::Triangle, k ? 500 : 400).To(k ? 900 : 750).Env(0.01f, 0.25f, 0.1f).Vol(0.35f));
        t.push_back(s);
    }
    // 55-56: level won or lost.
    {
        sSound s = Make("level_success", {}, 0.8f);
        // Melody c5, e5 and g5 120 ms apart, then c6 at 0.36 s, g5 at 0.6 s and a long c6 with
        // vibrato at 0.75 s.
        Notes(s, W::Square, {"c5", "e5", "g5"}, 0.12f, 0.0f, 0.06f, 0.1f, 0.6f, 0.25f);
        s.voices.push_back(
            cV(W::Square, N("c6")).At(0.36f).Env(0.005f, 0.12f, 0.1f).Duty(0.25f).Lp(7000).Vol(0.6f));
        s.voices.push_back(
            cV(W::Square, N("g5")).At(0.6f).Env(0.005f, 0.08f, 0.06f).Duty(0.25f).Lp(7000).Vol(0.6f));
        s.voices.push_back(cV(W::Square, N("c6"))
                               .At(0.75f)
                               .Env(0.005f, 0.45f, 0.4f)
                               .Duty(0.25f)
                               .Vib(0.2f, 6)
                               .Lp(7000)
                               .Vol(0.6f));
        s.voices.push_back(cV(W::Triangle, N("e5")).At(0.75f).Env(0.005f, 0.45f, 0.4f).Vol(0.5f));
        // Bass triangles c4, g3 and c3 enter at 0, 0.36 and 0.75 s, under each melody phrase.
        s.voices.push_back(cV(W::Triangle, N("c4")).At(0.0f).Env(0.005f, 0.3f, 0.2f).Vol(0.5f));
        s.voices.push_back(cV(W::Triangle, N("g3")).At(0.36f).Env(0.005f, 0.3f, 0.1f).Vol(0.5f));
        s.voices.push_back(cV(W::Triangle, N("c3")).At(0.75f).Env(0.005f, 0.45f, 0.4f).Vol(0.5f));
        t.push_back(s);
    }
    {
        sSound s = Make("level_fail", {}, 0.75f);
        const char* notes[] = {"e4", "d#4", "d4"};
        // e4, d#4 and d4 fall a semitone each, 0.3 s apart; then c#4 at 0.9 s holds with vibrato
        // over an a2 triangle.
        for (int i = 0; i < 3; ++i)
            s.voices.push_back(cV(W::Square, N(notes[i]))
                                   .At(i * 0.3f)
                                   .Env(0.01f, 0.18f, 0.1f)
                                   .Duty(0.5f)
                                   .Lp(2000)
                                   .Vol(0.6f));
        s.voices.push_back(cV(W::Square, N("c#4"))
                               .At(0.9f)
                               .Env(0.01f, 0.4f, 0.5f)
                               .Duty(0.5f)
                               .Vib(0.4f, 5)
                               .Lp(2000)
                               .Vol(0.6f));
        s.voices.push_back(cV(W::Triangle, N("a2")).At(0.9f).Env(0.01f, 0.4f, 0.5f).Vol(0.6f));
        t.push_back(s);
    }
    // 57-58: statistics counters.
    t.push_back(Make("number_add", {cV(W::Sine, 1800).Env(0.001f, 0.0f, 0.035f)}, 0.45f));
    // Lasts 0.026 s, like number_add's 0.036 s, so repeats a few tens of milliseconds apart do not
    // pile up.
    t.push_back(
        Make("score_add", {cV(W::Square, 2400).Env(0.001f, 0.0f, 0.025f).Duty(0.5f).Lp(6000)}, 0.35f));
    // Interface sounds.
    t.push_back(Make("click",
                     {cV(W::Sine, 1000).To(700).Env(0.001f, 0.0f, 0.03f),
                      cV(W::Noise, 9000).Env(0.0005f, 0.0f, 0.008f).Hp(3000).Vol(0.4f)},
                     0.5f));
    // Two ticks, noise and sine, each under 21 ms long.
    t.push_back(Make("typing",
                     {cV(W::Noise, 12000).Env(0.0005f, 0.0f, 0.02f).Hp(2500).Vol(0.7f),
                      cV(W::Sine, 2500).Env(0.0005f, 0.0f, 0.015f).Vol(0.4f)},
                     0.45f));
    return t;
}

}  // namespace sfx
