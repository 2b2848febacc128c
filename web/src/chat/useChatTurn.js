// Sending, stopping and starting afresh: one turn at a time through the
// profile's runTurn, its messages merged into the chat as they arrive.
import { useRef, useState } from 'react';
import { modelLabel } from '../assistant/models.js';
import { providerModel } from '../assistant/settingsStore.js';
import { freshHistory } from '../assistant/history.js';
import { turnMeta } from './chatFormat.js';

const isStop = (error) => error?.name === 'AbortError' || /abort/i.test(String(error?.message ?? ''));

export function useChatTurn({ settings, context, runTurn, onWrote, stoppedText, files, chat, focusBox, clearBox, stick }) {
  const { setMessages, historyRef, setHistory, setCards, setCardNotes } = chat;
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState(null);
  const [startedAt, setStartedAt] = useState(0);
  const controller = useRef(null);
  // A new chat makes what a turn still running reports belong to no chat.
  const generation = useRef(0);

  async function send(raw) {
    const text = String(raw ?? '').trim();
    if (text === '' || controller.current !== null || !settings) return;
    const own = generation.current;
    const current = () => own === generation.current;
    const abort = new AbortController();
    controller.current = abort;
    const usage = { input: 0, output: 0 };
    const started = Date.now();
    clearBox();
    setError(null);
    stick();
    setMessages((list) => [...list, { role: 'user', text }]);
    setBusy(true);
    setStartedAt(started);

    let wrote = false;
    let lastReply = null;
    // Ids count from call1 again on every page load, so only this turn's
    // own steps are replaced, never a restored one of the same id.
    const ids = new Set();
    const onMessage = (message) => {
      if (!current()) return;
      if (message.role === 'tool' && message.status === 'done') wrote = true;
      const replaces = message.id !== undefined && ids.has(message.id);
      if (message.id !== undefined) ids.add(message.id);
      if (!replaces && message.role === 'assistant') lastReply = message;
      setMessages((list) => {
        const at = replaces ? list.findLastIndex((m) => m.id === message.id) : -1;
        if (at < 0) return [...list, message];
        const next = list.slice();
        next[at] = message;
        return next;
      });
    };

    try {
      const notes = await files.notes().catch(() => '');
      const base = typeof context === 'function' ? String(context() ?? '') : '';
      const history = await runTurn(settings, historyRef.current, text, notes ? `${base}\n\n${notes}` : base, onMessage,
        { signal: abort.signal, usage });
      if (current()) {
        setHistory(history);
        const meta = turnMeta(modelLabel(settings.provider, providerModel(settings)), Date.now() - started, usage);
        setMessages((list) => list.map((m) => (m === lastReply && m.role === 'assistant' ? { ...m, meta } : m)));
      }
    } catch (failure) {
      if (current() && isStop(failure)) {
        setMessages((list) => [
          ...list.map((m) => (m.role === 'tool' && m.status === 'running' ? { ...m, status: 'failed', result: 'Stopped.' } : m)),
          { role: 'assistant', text: stoppedText, meta: 'Stopped' },
        ]);
      } else if (current()) {
        setError({ text: String(failure?.message ?? failure), retry: text });
      }
    } finally {
      controller.current = null;
      setBusy(false);
      if (wrote) onWrote?.();
      focusBox();
    }
  }

  const stop = () => controller.current?.abort();

  function newChat() {
    stop();
    generation.current += 1;
    setMessages([]);
    setCards({});
    setCardNotes({});
    setHistory(freshHistory(settings?.provider));
    setError(null);
  }

  return { busy, error, startedAt, send, stop, newChat };
}
