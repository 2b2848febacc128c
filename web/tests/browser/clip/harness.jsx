// The clip preview alone on a page, in the ways the tabs use it: a chord
// clip with keys, names and a chord lane; the same with its chords as ruler
// labels; a drum clip with lane labels; a drum clip with a pad column.
import { createRoot } from 'react-dom/client';
import { ClipPreview } from '../../../src/widgets/ClipPreview.jsx';
import '../../../src/styles/index.css';

const note = (pitch, start, duration, velocity = 100) => ({ pitch, start, duration, velocity });

const CHORDS = [['Cmaj7', [48, 52, 55, 59]], ['Am7', [45, 52, 55, 60]], ['Fmaj7', [41, 52, 57, 60]], ['G7sus4', [43, 53, 55, 60]],
  ['Em7', [40, 50, 55, 62]], ['Dm9', [38, 53, 57, 64]], ['G13', [43, 53, 59, 64]], ['Csus2', [48, 55, 62, 67]]];
const segments = CHORDS.map(([label], i) => ({ start: i * 2, length: 2, label }));
const chordNotes = CHORDS.flatMap(([, pitches], i) => pitches.map((pitch) => note(pitch, i * 2, 2, 90)));

const LANES = { 36: 'Kick', 38: 'Snare', 39: 'Clap', 42: 'Closed hat', 46: 'Open hat', 49: 'Crash cymbal', 51: 'Ride' };
const drumNotes = [];
for (let beat = 0; beat < 16; beat += 0.5) {
  drumNotes.push(note(42, beat, 0.25, beat % 1 === 0 ? 110 : 70));
  if (beat % 4 === 0) drumNotes.push(note(36, beat, 0.25, 120), note(49, beat, 0.5, 90));
  if (beat % 4 === 2) drumNotes.push(note(38, beat, 0.25, 115), note(39, beat, 0.25, 80));
}
drumNotes.push(note(46, 0, 0.5, 80), note(51, 0, 0.5, 70), note(46, 15.5, 0.5, 100));

function Harness() {
  return (
    <main className="harness">
      <div className="harness__box" id="chords">
        <ClipPreview notes={chordNotes} length={16} label="Progression" keys names chordLane segments={segments} onSegment={() => {}} />
      </div>
      <div className="harness__box" id="segments">
        <ClipPreview notes={chordNotes} length={16} label="Progression" keys names segments={segments} marks={[{ beat: 8, label: 'Drop' }]} />
      </div>
      <div className="harness__box" id="drums">
        <ClipPreview notes={drumNotes} length={16} label="Drums" lanes={LANES} names />
      </div>
      <div className="harness__box" id="pads">
        <ClipPreview notes={drumNotes} length={16} label="Drums" lanes={LANES} padColumn />
      </div>
    </main>
  );
}

createRoot(document.getElementById('root')).render(<Harness />);
