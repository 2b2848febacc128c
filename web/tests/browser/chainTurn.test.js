import { afterAll, beforeAll, expect, it } from 'vitest';
import { anthropicMessage, openaiCompletion, startFakeProvider, textBlock, toolCall, toolUse } from '../fakes/providers.js';
import { bindLiveCommands, fakeLiveSuite } from '../fakes/liveKit/index.js';
import { harnessSession } from './harness.js';

// A turn in chromium on the page's bundle: the fake provider is offered the
// page's whole tool list and calls chain_recipe, which reaches the real
// Remote Script in the fake Live.
const at = fakeLiveSuite('template.json');
const session = harnessSession({ entry: 'tests/browser/chainTurn/harness.js', title: 'Chain turn' });
const fakes = {};

beforeAll(async () => {
  fakes.anthropic = await startFakeProvider('anthropic');
  fakes.openai = await startFakeProvider('openai');
});

afterAll(async () => {
  await fakes.anthropic?.close();
  await fakes.openai?.close();
});

it('offers the tool list in order on both providers and runs chain_recipe on the fake Live', async () => {
  const { page } = session;
  await bindLiveCommands(page, at.send);
  await page.goto(session.server.url);
  await page.getByText('ready').waitFor();
  const names = await page.evaluate(() => window.toolNames());
  const addresses = { anthropic: fakes.anthropic.url, openai: fakes.openai.url };

  fakes.anthropic.answer(
    anthropicMessage([toolUse('toolu_c1', 'chain_recipe', { track_name: 'Top Bass' })], 'tool_use'),
    anthropicMessage([textBlock('Top Bass now follows Sub.')]),
  );
  const turn = await page.evaluate((a) => window.runTurn('anthropic', a, 'Set up Top Bass like its group.'), addresses);
  expect(turn.emitted.at(-1)).toMatchObject({ role: 'assistant', text: 'Top Bass now follows Sub.' });
  const [first, second] = fakes.anthropic.requests;
  expect(first.body.tools.map((t) => t.name)).toEqual(names);
  expect(first.body.tools.find((t) => t.name === 'chain_recipe').input_schema.required).toEqual(['track_name']);
  const result = second.body.messages.at(-1).content[0];
  expect(result).toMatchObject({ type: 'tool_result', tool_use_id: 'toolu_c1' });
  expect(JSON.parse(result.content).done).toEqual(['output to Bass', 'EQ Eight at 1 with 2 band(s)', 'sends as Sub', 'closing Utility added',
    "Utility as Sub's (Stereo Width 0.00 %, Mono On, Bass Mono On, Bass Freq 150.00 Hz)"]);
  expect((await at.cmd('get_tracks')).tracks[7].devices.map((d) => d.name)).toEqual(['Operator', 'EQ Eight', 'Utility']);

  fakes.openai.answer(
    openaiCompletion({ content: null, tool_calls: [toolCall('call_c1', 'chain_lint', '{"limit": 2}')] }),
    openaiCompletion({ content: 'One stacked ducker on Bass.' }),
  );
  await page.evaluate((a) => window.runTurn('openai', a, 'Check the chains.'), addresses);
  const [asked, answered] = fakes.openai.requests;
  expect(asked.body.tools.map((t) => [t.type, t.function.name])).toEqual(names.map((n) => ['function', n]));
  expect(JSON.parse(answered.body.messages.at(-1).content).findings[0].check).toBe('stacked duckers');
});
