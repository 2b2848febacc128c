// The Camelot wheel: the major keys on the outer ring (B), the minor keys on
// the inner one (A), the shown key lit and the keys that mix with it tinted.
import { memo } from 'react';
import { camelotCode, keyFromCamelot, keyName, mixingKeys } from '../music/keys.js';

const CENTRE = 120;
const RINGS = [
  { letter: 'B', outer: 116, inner: 74 },
  { letter: 'A', outer: 72, inner: 34 },
];
const GAP = 0.012; // radians between neighbouring segments
const STEP = Math.PI / 6;

const point = (r, a) => `${(CENTRE + r * Math.sin(a)).toFixed(2)} ${(CENTRE - r * Math.cos(a)).toFixed(2)}`;

export function segmentPath(g, outer, inner) {
  const from = (g - 0.5) * STEP + GAP;
  const to = (g + 0.5) * STEP - GAP;
  return `M ${point(outer, from)} A ${outer} ${outer} 0 0 1 ${point(outer, to)} `
    + `L ${point(inner, to)} A ${inner} ${inner} 0 0 0 ${point(inner, from)} Z`;
}

export function shortName(index) {
  return keyName(index).replace(' major', '').replace(' minor', 'm');
}

export const wheelSegments = RINGS.flatMap(({ letter, outer, inner }) => Array.from({ length: 12 }, (_, g) => {
  const code = `${g === 0 ? 12 : g}${letter}`;
  const middle = (outer + inner) / 2;
  const x = CENTRE + middle * Math.sin(g * STEP);
  const y = CENTRE - middle * Math.cos(g * STEP);
  return { code, index: keyFromCamelot(code), path: segmentPath(g, outer, inner), x, y };
}));

export function wheelLabel(key) {
  if (key === null || key === undefined) return 'Camelot wheel';
  return `Camelot wheel: ${camelotCode(key)}, mixes with ${mixingKeys(key).map(camelotCode).join(', ')}`;
}

// Drawn again only when its keys change, not on every spectrum event.
export const CamelotWheel = memo(function CamelotWheel({ index = null, picked = null, onPick }) {
  const centre = index ?? picked;
  const near = new Set(centre === null ? [] : mixingKeys(centre));
  return (
    <svg className="camelot" viewBox="0 0 240 240" role="img" aria-label={wheelLabel(centre)}>
      {wheelSegments.map((s) => {
        const state = s.index === index ? 'on' : near.has(s.index) ? 'near' : 'off';
        const isPicked = s.index === picked;
        const pick = () => onPick(s.index);
        const button = onPick ? {
          role: 'button',
          tabIndex: 0,
          'aria-label': `${keyName(s.index)} (${s.code})${isPicked ? ", Harmony's key" : ''}`,
          onClick: pick,
          onKeyDown: (event) => {
            if (event.key !== 'Enter' && event.key !== ' ') return;
            event.preventDefault();
            pick();
          },
        } : {};
        return (
          <g
            key={s.code}
            className={`camelot__seg camelot__seg--${state}${isPicked ? ' is-picked' : ''}${onPick ? ' is-clickable' : ''}`}
            data-code={s.code}
            {...button}
          >
            <path d={s.path} />
            <text className="camelot__code" x={s.x.toFixed(2)} y={(s.y - 3).toFixed(2)} textAnchor="middle">{s.code}</text>
            <text className="camelot__name" x={s.x.toFixed(2)} y={(s.y + 9).toFixed(2)} textAnchor="middle">{shortName(s.index)}</text>
          </g>
        );
      })}
    </svg>
  );
});
