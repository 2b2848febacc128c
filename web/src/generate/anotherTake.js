// "Another take": a fresh roll for the arp, the next seed for the others.
import { noteRates } from '../music/generators/choices.js';
import { arpModes } from './generatorOptions.js';

// 1/16 is there twice, so it comes up twice as often; 1/4 and 1/32 never do.
const TAKE_RATES = ['1/8', '1/8T', '1/16', '1/16', '1/16T'].map((name) => noteRates[name]);
const TAKE_GATES = [0.5, 0.65, 0.8, 0.95];
const TAKE_ACCENTS = [0.15, 0.3, 0.45];

export const anotherTakeTitles = Object.freeze({
  arp: 'Roll a new pattern, rate, octaves and gate',
  lead: 'Another take: other choices where the pattern has them, and another feel',
  bass: 'Another take: other choices where the pattern has them, and another feel',
  ornament: 'Choose other notes to decorate',
  hats: 'Another take of the same thing',
  fill: 'Another take of the same thing',
  break: 'Another take of the same thing',
});

export const hasAnotherTake = (kind) => Object.hasOwn(anotherTakeTitles, kind);

// The settings after one take; `random` answers in [0, 1).
export function anotherTake(kind, settings, random = Math.random) {
  const pick = (list) => list[Math.floor(random() * list.length)];
  switch (kind) {
    case 'arp':
      return {
        ...settings,
        arp: {
          ...settings.arp,
          mode: pick(arpModes).value,
          rate: pick(TAKE_RATES),
          octaves: Math.floor(random() * 3),
          gate: pick(TAKE_GATES),
          accent: pick(TAKE_ACCENTS),
          seed: 1 + Math.floor(random() * 9999),
        },
      };
    case 'lead':
    case 'bass':
      return { ...settings, lines: { ...settings.lines, seed: settings.lines.seed + 1 } };
    case 'ornament':
      return { ...settings, ornament: { ...settings.ornament, seed: settings.ornament.seed + 1 } };
    case 'hats':
    case 'fill':
    case 'break':
      return { ...settings, drums: { seed: settings.drums.seed + 1 } };
    default:
      return settings;
  }
}
