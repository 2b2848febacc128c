import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { TabPanels } from './TabPanels.jsx';

function Shows({ harmonyProgression, generateRequest }) {
  return <p>{`${harmonyProgression?.name ?? 'none'} / ${generateRequest ? `${generateRequest.kind} ${generateRequest.n}` : 'no request'}`}</p>;
}

describe('the tab panels', () => {
  it('hand the Generate panel what the Harmony tab rendered and asked, and nothing to the others', () => {
    const { rerender } = render(<TabPanels active="generate">{{ generate: <Shows />, key: <Shows /> }}</TabPanels>);
    expect(screen.getAllByText(/\//).map((p) => p.textContent)).toEqual(['none / no request', 'none / no request']);
    rerender(
      <TabPanels active="generate" harmonyProgression={{ name: 'Epic', render: {} }} generateRequest={{ kind: 'arp', n: 7 }}>
        {{ generate: <Shows />, key: <Shows /> }}
      </TabPanels>,
    );
    expect(screen.getAllByText(/\//).map((p) => p.textContent)).toEqual(['none / no request', 'Epic / arp 7']);
  });
});
