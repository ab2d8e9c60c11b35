/*
 * Composes the sound effects and two music loops in code and writes each as a WAV file. BuildAudio
 * calls one builder per clip; a builder creates a Track of fixed length, sets up its voices and
 * places notes and drum hits on it at absolute times in seconds. Tempo exists only inside the
 * builders, which turn beats into seconds before calling Track. The finished tracks are then
 * rendered at a peak chosen per clip.
 */
#include "tools/artgen/Audio.h"

#include "tools/artgen/Synth.h"
#include "tools/artgen/Wav.h"

#include <array>
#include <cmath>

namespace ArtGen {

namespace {

// One note of a melody table. Whoever plays the table sets the unit of beat and length: the music
// loops multiply by the seconds per beat, Victory by 0.56, and Fail takes the numbers as seconds.
struct Step {
    double beat;
    double length; // beats
    int note;      // MIDI note number
};

// Note takes a frequency, so note numbers pass through here first.
double F(int note)
{
    return Track::Midi(note);
}

Track ClickButton()
{
    Track t(0.12, false);
    Voice pop{Wave::Sine, Envelope{0.002, 0.05, 0.0, 0.02}};
    pop.slide = -7.0;
    // The pitches of this clip are given directly as frequencies, not as note numbers.
    t.Note(0.0, 0.06, 1250.0, pop, 0.8);
    Voice body{Wave::Triangle, Envelope{0.001, 0.03, 0.0, 0.01}};
    body.cutoff = 3000.0;
    t.Note(0.0, 0.035, 620.0, body, 0.35);
    t.Hit(0.0, Drum::Rim, 0.15, 3);
    return t;
}

Track CollectItem()
{
    Track t(0.5, false);
    Voice coin{Wave::Square, Envelope{0.002, 0.05, 0.55, 0.12}};
    coin.duty = 0.25;
    coin.cutoff = 4200.0;
    t.Note(0.0, 0.07, F(83), coin, 0.5);  // B5
    // Starts at 0.07, the moment the first note's length ends, so the two read as one quick upward
    // step.
    t.Note(0.07, 0.22, F(88), coin, 0.5); // E6
    Voice shine{Wave::Bell, Envelope{0.002, 0.3, 0.0, 0.1}};
    // Sounds together with the second note, one octave (12 semitones) above its 88.
    t.Note(0.07, 0.3, F(100), shine, 0.12);
    return t;
}

Track ReachItem()
{
    Track t(0.9, false);
    Voice bell{Wave::Bell, Envelope{0.003, 0.35, 0.15, 0.25}};
    const std::array<int, 4> notes = {84, 88, 91, 96}; // C6 E6 G6 C7
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Starts are 0.055 s apart but each note lasts 0.25 s, so the four ring over one another
        // as a chord. The last one starts at 0.165 s.
        t.Note(0.055 * static_cast<double>(i), 0.25, F(notes[i]), bell, 0.35);
    }
    t.Hit(0.05, Drum::Shimmer, 0.18, 7);
    return t;
}

Track Victory()
{
    Track t(2.6, false);
    Voice brass{Wave::Saw, Envelope{0.02, 0.12, 0.75, 0.18}};
    brass.cutoff = 2400.0;
    brass.detune = 6.0;
    // Copied after cutoff and detune are set, so lead shares them; the vibrato added below stays
    // off the brass note in the closing chord.
    Voice lead = brass;
    lead.vibratoDepth = 0.18;
    lead.vibratoDelay = 0.25;
    const Step fanfare[] = {{0.0, 0.22, 67},  {0.25, 0.22, 72}, {0.5, 0.22, 76},
                            {0.75, 0.45, 79}, {1.25, 0.22, 76}, {1.5, 2.2, 84}};
    const double beat = 0.28;
    for (const Step& s : fanfare) {
        // One table unit is 0.28 * 2 = 0.56 s, so the last note starts at 0.84 s and lasts about
        // 1.23 s. chordAt repeats the 1.5 of that note; change both together.
        t.Note(s.beat * beat * 2.0, s.length * beat * 2.0, F(s.note), lead, 0.45);
    }
    // The closing chord under the last note.
    const double chordAt = 1.5 * beat * 2.0;
    Voice pad{Wave::Triangle, Envelope{0.03, 0.3, 0.6, 0.5}};
    // C major spread over an octave; the brass note 76 adds the third on top, and the bass moves
    // from G (43) to C (36) for the close.
    for (int n : {60, 64, 67, 72}) {
        t.Note(chordAt, 1.1, F(n), pad, 0.18);
    }
    t.Note(chordAt, 1.1, F(76), brass, 0.16);
    Voice bass{Wave::Triangle, Envelope{0.005, 0.2, 0.7, 0.4}};
    t.Note(0.0, 0.3, F(43), bass, 0.35);
    t.Note(chordAt, 1.1, F(36), bass, 0.45);
    t.Hit(0.0, Drum::Kick, 0.5);
    // A snare roll that grows from 0.12 to 0.27. It begins at 0.42 s, together with the fourth
    // fanfare note, and its last hit at 0.645 s comes before the next note at 0.7 s.
    for (int i = 0; i < 6; ++i) {
        t.Hit(beat * 2.0 * 0.75 + i * 0.045, Drum::Snare, 0.12 + 0.03 * i, static_cast<std::uint32_t>(20 + i));
    }
    t.Hit(chordAt, Drum::Kick, 0.6);
    t.Hit(chordAt, Drum::Shimmer, 0.3, 9);
    Voice sparkle{Wave::Bell, Envelope{0.002, 0.25, 0.0, 0.1}};
    for (int i = 0; i < 6; ++i) {
        // i % 3 cycles through 96, 100 and 104, so the six notes run up the same three pitches
        // twice.
        t.Note(chordAt + 0.1 + i * 0.07, 0.2, F(96 + (i % 3) * 4), sparkle, 0.1);
    }
    return t;
}

Track Fail()
{
    Track t(1.9, false);
    Voice wah{Wave::Square, Envelope{0.02, 0.1, 0.7, 0.12}};
    wah.duty = 0.4;
    wah.cutoff = 1400.0;
    // Inherits duty and cutoff from wah, so it must be copied after they are set; only the final
    // note gets the vibrato, slide and longer release.
    Voice last = wah;
    last.vibratoDepth = 0.35;
    last.vibratoRate = 6.0;
    last.vibratoDelay = 0.15;
    last.slide = -1.0;
    last.env.release = 0.35;
    // Falls by a semitone every 0.3 s: 67, 66, 65, and then 64 at 0.9 s, played separately with
    // the other voice.
    const Step steps[] = {{0.0, 0.24, 67}, {0.3, 0.24, 66}, {0.6, 0.24, 65}};
    for (const Step& s : steps) {
        t.Note(s.beat, s.length, F(s.note), wah, 0.5);
    }
    t.Note(0.9, 0.7, F(64), last, 0.5);
    Voice bass{Wave::Triangle, Envelope{0.01, 0.2, 0.6, 0.3}};
    t.Note(0.0, 0.55, F(43), bass, 0.3);
    t.Note(0.6, 0.3, F(41), bass, 0.3);
    t.Note(0.9, 0.7, F(40), bass, 0.35);
    return t;
}

// Calm loop: 8 bars at 80 BPM in F major (24 s), music-box arpeggios over a soft pad and bass.
Track MusicBackground()
{
    const double bpm = 80.0;
    const double beat = 60.0 / bpm;
    const int bars = 8;
    // Whole bars only, 8 * 4 * 0.75 = 24 s, so the loop starts over on a bar line.
    Track t(bars * 4 * beat, true);
    // Fmaj7, Dm7, Bbmaj7, C(add9) twice.
    const std::array<std::array<int, 4>, 4> chords = {
        {{53, 57, 60, 64}, {50, 53, 57, 60}, {46, 50, 53, 57}, {48, 52, 55, 62}}};
    Voice pad{Wave::Sine, Envelope{0.5, 0.8, 0.7, 0.9}};
    pad.detune = 4.0;
    Voice musicBox{Wave::Bell, Envelope{0.003, 0.6, 0.0, 0.3}};
    Voice bass{Wave::Triangle, Envelope{0.01, 1.2, 0.35, 0.5}};
    bass.cutoff = 900.0;
    for (int bar = 0; bar < bars; ++bar) {
        const auto& chord = chords[bar % 4];
        const double at = bar * 4 * beat;
        for (int n : chord) {
            t.Note(at, 4 * beat - 0.1, F(n), pad, 0.07);
        }
        // The bass relies on chord[0] being the root, so the chords must stay in root position. In
        // the first bar it plays 53 - 12 = 41, then the fifth above, 48, and 41 again as a pickup.
        t.Note(at, 2 * beat, F(chord[0] - 12), bass, 0.32);
        t.Note(at + 2 * beat, 1.5 * beat, F(chord[0] - 12 + 7), bass, 0.22);
        t.Note(at + 3.5 * beat, 0.5 * beat, F(chord[0] - 12), bass, 0.16);
        // Eighth-note arpeggio up and back down, an octave above the pad.
        const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        // Indices into the chord, not semitones: the first bar gives 65, 69, 72, 76, 72, 69, 72,
        // 76. Even steps fall on the beat and are louder.
        for (int i = 0; i < 8; ++i) {
            const int n = chord[pattern[i]] + 12;
            t.Note(at + i * 0.5 * beat, 0.4 * beat, F(n), musicBox, i % 2 == 0 ? 0.16 : 0.11);
        }
        // The last argument is offset per use so that no two hits of the same drum in this loop
        // share a number; keep the ranges apart when adding hits.
        t.Hit(at, Drum::Kick, 0.22, static_cast<std::uint32_t>(bar));
        t.Hit(at + 2.5 * beat, Drum::Kick, 0.12, static_cast<std::uint32_t>(bar + 50));
        for (int i = 0; i < 8; ++i) {
            t.Hit(at + i * 0.5 * beat, Drum::Shaker, i % 2 == 1 ? 0.1 : 0.05, static_cast<std::uint32_t>(bar * 8 + i));
        }
        t.Hit(at + 1 * beat, Drum::Rim, 0.05, static_cast<std::uint32_t>(bar + 100));
        t.Hit(at + 3 * beat, Drum::Rim, 0.05, static_cast<std::uint32_t>(bar + 200));
    }
    // A soft flute line: long low notes in the first half, the tune in the second.
    Voice flute{Wave::Sine, Envelope{0.08, 0.3, 0.8, 0.35}};
    flute.vibratoDepth = 0.12;
    flute.vibratoRate = 5.0;
    flute.vibratoDelay = 0.25;
    // Beats count from the start of the track, not of the bar. The last note is over by beat 31.5,
    // which leaves a short rest before the loop restarts.
    const Step melody[] = {
        {0, 2, 72},    {2, 2, 69},      {4, 2, 74},      {6, 2, 77},  {8, 2, 74},    {10, 2, 70},     {12, 3, 72},
        {16, 1.5, 81}, {17.5, 0.5, 79}, {18, 1, 77},     {19, 1, 72}, {20, 1.5, 74}, {21.5, 0.5, 76}, {22, 1, 77},
        {23, 1, 81},   {24, 1.5, 82},   {25.5, 0.5, 81}, {26, 1, 77}, {27, 1, 74},   {28, 2, 76},     {30, 1.5, 79},
    };
    for (const Step& s : melody) {
        // The 0.05 s taken off each note separates it from the next.
        t.Note(s.beat * beat, s.length * beat - 0.05, F(s.note), flute, 0.2);
    }
    return t;
}

// Lively loop: 12 bars at 120 BPM in C major (24 s), square lead, off-beat chords, bouncy bass and drums.
Track MusicGameplay()
{
    const double bpm = 120.0;
    const double beat = 60.0 / bpm;
    const int bars = 12;
    Track t(bars * 4 * beat, true);
    // C, G, Am, F.
    const std::array<std::array<int, 3>, 4> chords = {{{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}}};
    // Kept apart from the chords because some of those are inverted: the G chord has 59 at the
    // bottom and the F chord 57, so chords[c][0] would give the bass wrong notes.
    const std::array<int, 4> roots = {48, 43, 45, 41};
    Voice stab{Wave::Square, Envelope{0.003, 0.06, 0.3, 0.05}};
    stab.duty = 0.5;
    stab.cutoff = 1800.0;
    Voice bass{Wave::Triangle, Envelope{0.004, 0.1, 0.6, 0.05}};
    bass.cutoff = 1200.0;
    for (int bar = 0; bar < bars; ++bar) {
        const int c = bar % 4;
        const double at = bar * 4 * beat;
        for (int i = 0; i < 4; ++i) {
            for (int n : chords[c]) {
                // The half beat puts the chords between the beats, where the louder hats also
                // fall.
                t.Note(at + (i + 0.5) * beat, 0.18 * beat, F(n), stab, 0.05);
            }
        }
        // Semitones above the root: 12 is the octave and 7 the fifth. Over C (48) the bar runs 48,
        // 48, 60, 48, 55, 48, 60, 55.
        const int bassLine[8] = {0, 0, 12, 0, 7, 0, 12, 7};
        for (int i = 0; i < 8; ++i) {
            t.Note(at + i * 0.5 * beat, 0.4 * beat, F(roots[c] + bassLine[i]), bass, 0.32);
        }
        t.Hit(at, Drum::Kick, 0.5, static_cast<std::uint32_t>(bar));
        t.Hit(at + 2 * beat, Drum::Kick, 0.45, static_cast<std::uint32_t>(bar + 30));
        if (bar % 2 == 1) {
            t.Hit(at + 2.5 * beat, Drum::Kick, 0.3, static_cast<std::uint32_t>(bar + 60));
        }
        t.Hit(at + beat, Drum::Snare, 0.32, static_cast<std::uint32_t>(bar + 90));
        t.Hit(at + 3 * beat, Drum::Snare, 0.32, static_cast<std::uint32_t>(bar + 120));
        for (int i = 0; i < 8; ++i) {
            // True once in every four bars, on the last eighth, where it joins the snare fill
            // below to mark the end of a phrase.
            const bool open = (bar % 4 == 3) && i == 7;
            t.Hit(at + i * 0.5 * beat, open ? Drum::OpenHat : Drum::Hat, i % 2 == 1 ? 0.16 : 0.1,
                  static_cast<std::uint32_t>(bar * 8 + i + 500));
        }
        if (bar % 4 == 3) {
            t.Hit(at + 3.5 * beat, Drum::Snare, 0.18, static_cast<std::uint32_t>(bar + 150));
            t.Hit(at + 3.75 * beat, Drum::Snare, 0.22, static_cast<std::uint32_t>(bar + 180));
        }
    }
    Voice lead{Wave::Square, Envelope{0.005, 0.08, 0.65, 0.06}};
    lead.duty = 0.25;
    lead.cutoff = 3200.0;
    lead.vibratoDepth = 0.1;
    lead.vibratoRate = 6.0;
    lead.vibratoDelay = 0.18;
    // Each phrase spans 16 beats, one pass through the four chords, with beats counted from the
    // phrase's own start.
    const Step phraseA[] = {
        {0, 0.5, 76},    {0.5, 0.5, 79}, {1, 1, 84},      {2, 0.5, 79},   {2.5, 0.5, 76},  {3, 1, 79},   {4, 0.5, 74},
        {4.5, 0.5, 79},  {5, 1, 83},     {6, 0.5, 81},    {6.5, 0.5, 79}, {7, 1, 74},      {8, 0.5, 72}, {8.5, 0.5, 76},
        {9, 1, 81},      {10, 0.5, 79},  {10.5, 0.5, 76}, {11, 0.5, 72},  {11.5, 0.5, 76}, {12, 1, 77},  {13, 0.5, 81},
        {13.5, 0.5, 79}, {14, 0.5, 77},  {14.5, 0.5, 76}, {15, 1, 74},
    };
    const Step phraseB[] = {
        {0, 0.5, 79},    {0.5, 0.5, 79}, {1, 0.5, 81},  {1.5, 0.5, 79},  {2, 1, 76},  {3, 1, 72},
        {4, 0.5, 71},    {4.5, 0.5, 74}, {5, 1.5, 79},  {6.5, 0.5, 77},  {7, 1, 74},  {8, 0.5, 76},
        {8.5, 0.5, 81},  {9, 1, 84},     {10, 0.5, 83}, {10.5, 0.5, 81}, {11, 1, 76}, {12, 0.5, 77},
        {12.5, 0.5, 81}, {13, 1, 84},    {14, 0.5, 81}, {14.5, 0.5, 79}, {15, 1, 79},
    };
    Voice harmony = lead;
    harmony.wave = Wave::Triangle;
    // Plays a phrase with the lead and, an octave lower and softer, the harmony. With ending set,
    // notes from beat 12 on give way to a close that settles on C (72).
    auto play = [&](const Step* steps, std::size_t count, double offsetBeats, bool ending) {
        for (std::size_t i = 0; i < count; ++i) {
            Step s = steps[i];
            if (ending && s.beat >= 12) {
                continue;
            }
            // Sounding for 90% of the length leaves a gap, without which repeated pitches, such as
            // the two 79s that open phraseB, would run together.
            t.Note((offsetBeats + s.beat) * beat, s.length * beat * 0.9, F(s.note), lead, 0.22);
            t.Note((offsetBeats + s.beat) * beat, s.length * beat * 0.9, F(s.note - 12), harmony, 0.08);
        }
        if (ending) {
            const Step close[] = {{12, 1, 77}, {13, 0.5, 76}, {13.5, 0.5, 74}, {14, 2, 72}};
            for (const Step& s : close) {
                t.Note((offsetBeats + s.beat) * beat, s.length * beat * 0.9, F(s.note), lead, 0.22);
                t.Note((offsetBeats + s.beat) * beat, s.length * beat * 0.9, F(s.note - 12), harmony, 0.08);
            }
        }
    };
    play(phraseA, std::size(phraseA), 0, false);
    play(phraseB, std::size(phraseB), 16, false);
    // Offsets 0, 16 and 32 fill the 48 beats of the 12 bars exactly. The last note is held until
    // beat 47.8, just inside the loop.
    play(phraseA, std::size(phraseA), 32, true);
    return t;
}

} // namespace

// Writes the clips into folder and returns pairs of key and file name, in the order listed below.
// The file names carry no folder, so a caller has to add it to open them.
std::vector<std::pair<std::string, std::string>> BuildAudio(const std::string& folder)
{
    struct Clip {
        const char* key;
        Track track;
        double peak;
    };
    std::vector<Clip> clips;
    clips.push_back({"click_button", ClickButton(), 0.7});
    clips.push_back({"collect_item", CollectItem(), 0.75});
    clips.push_back({"reach_item", ReachItem(), 0.75});
    clips.push_back({"victory2", Victory(), 0.8});
    clips.push_back({"fail", Fail(), 0.6});
    clips.push_back({"music_background3", MusicBackground(), 0.6});
    clips.push_back({"gameplay1", MusicGameplay(), 0.62});
    std::vector<std::pair<std::string, std::string>> written;
    // All tracks are already composed here; this loop renders and writes them one at a time.
    for (const Clip& clip : clips) {
        const std::string file = std::string(clip.key) + ".wav";
        WriteWav(folder + "/" + file, clip.track.Render(clip.peak), Track::kRate);
        written.emplace_back(clip.key, file);
    }
    return written;
}

} // namespace ArtGen
