// Asks a provider which models a key can use.
import { anthropicClient, anthropicFailure } from './anthropicClient.js';
import { defaultEntry, keepFetched } from './models.js';
import { isObject } from './outsideJson.js';
import { openaiRequest } from './openaiTurn.js';

const CHAT_MODEL = /^(gpt-|o\d|chatgpt-)/;
const NOT_CHAT = ['embedding', 'whisper', 'tts', 'dall-e', 'image', 'audio', 'realtime', 'transcribe', 'search',
  'moderation', 'instruct', 'codex'];

const openaiLabel = (id) => id.replace(/^gpt-/, 'GPT-').replace(/-(mini|nano)\b/g, ' $1');

async function anthropicModels(key) {
  let page;
  try {
    page = await anthropicClient(key).models.list({ limit: 100 });
  } catch (error) {
    throw anthropicFailure(error);
  }
  const data = Array.isArray(page?.data) ? page.data : [];
  return data.filter((model) => typeof model?.id === 'string' && model.id !== '').map((model) => ({
    id: model.id,
    label: typeof model.display_name === 'string' && model.display_name !== '' ? model.display_name : model.id,
    hint: defaultEntry('anthropic', model.id)?.hint ?? '',
  }));
}

async function openaiModels(key) {
  const body = await openaiRequest('/v1/models', key, { method: 'GET', headers: {} }, undefined, (status, parsed) => {
    const said = isObject(parsed) && isObject(parsed.error) && typeof parsed.error.message === 'string'
      ? parsed.error.message : '';
    return said || `OpenAI ${status}`;
  });
  const data = Array.isArray(body.data) ? body.data : [];
  return data
    .filter((model) => typeof model?.id === 'string' && CHAT_MODEL.test(model.id)
      && !NOT_CHAT.some((word) => model.id.includes(word)))
    .sort((a, b) => (Number.isFinite(b.created) ? b.created : 0) - (Number.isFinite(a.created) ? a.created : 0))
    .map((model) => {
      const known = defaultEntry('openai', model.id);
      return { id: model.id, label: known?.label ?? openaiLabel(model.id), hint: known?.hint ?? '' };
    });
}

export async function fetchModels(provider, key) {
  const list = provider === 'openai' ? await openaiModels(key) : await anthropicModels(key);
  keepFetched(provider === 'openai' ? 'openai' : 'anthropic', list);
  return list;
}
