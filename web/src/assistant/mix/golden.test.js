// The whole answer the model reads for a small mix, kept as reviewed files so
// that a change of any text or order shows in review.
import { describe, expect, it } from 'vitest';
import { mixCheck } from './mixCheck.js';
import { movesToward } from './references.js';
import { fourPartMix, reading } from './fixtureReading.js';

// A reference 2 dB quieter than the mix bus, with less low end and more presence and air.
function clubReference(master) {
  const shaped = Object.fromEntries(master.thirds.map(({ hz, db }) => {
    const tilt = hz <= 80 ? -3 : hz >= 2500 && hz <= 6300 ? 2.5 : hz >= 8000 ? 4 : 0;
    return [hz, db - 2 + tilt];
  }));
  return reading('Club Ref', shaped, { crestDb: 8.2, correlation: 0.5, lufs: { momentary: -7.5, short: -7.8, integrated: -8.1 } });
}

describe('a four-part mix', () => {
  it('gives the reviewed mix check', async () => {
    const answer = mixCheck(fourPartMix(), { heroes: ['Vocal'] });
    await expect(`${JSON.stringify(answer, null, 2)}\n`).toMatchFileSnapshot('./golden/mixCheck.json');
  });

  it('gives the reviewed moves toward a reference', async () => {
    const readings = fourPartMix();
    const master = readings.find((r) => r.bus);
    const answer = movesToward(master, clubReference(master), readings);
    await expect(`${JSON.stringify(answer, null, 2)}\n`).toMatchFileSnapshot('./golden/movesToward.json');
  });
});
