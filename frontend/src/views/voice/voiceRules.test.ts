import { describe, expect, it } from 'vitest';
import { ChorvaneJoin, ChorvaneOverview } from '../../bridge/generated/records';
import { checkJoinContract, isVoiceReady, nextHeartbeatMs, voiceErrorText } from './voiceRules';

describe('nextHeartbeatMs', () => {
  it.each([
    [2, 5000],
    [0, 15_000],
    [30, 30_000],
    [5, 5000],
    [null, 15_000],
    [-4, 5000],
  ])('schedules %s seconds as %i ms', (seconds, ms) => {
    expect(nextHeartbeatMs(seconds)).toBe(ms);
  });
});

describe('checkJoinContract', () => {
  const joinWith = (runtime_contract: string, provider: string) =>
    ChorvaneJoin.createFrom({ runtime_contract, media: { provider } });

  it('accepts the rtc contract over livekit', () => {
    expect(() => checkJoinContract(joinWith('chorvane-rtc/1', 'livekit'))).not.toThrow();
  });

  it.each([
    ['chorvane-rtc/2', 'livekit'],
    ['chorvane-rtc/1', 'janus'],
    ['', 'livekit'],
    ['CHORVANE-RTC/1', 'livekit'],
  ])('refuses contract %j with provider %j', (contract, provider) => {
    expect(() => checkJoinContract(joinWith(contract, provider))).toThrow(
      'CHORVANE_RUNTIME_CONTRACT_UNSUPPORTED',
    );
  });
});

describe('isVoiceReady', () => {
  it.each([
    [true, true, true],
    [true, false, false],
    [false, true, false],
  ])('enabled %s and ready %s gives %s', (enabled, ready, expected) => {
    expect(isVoiceReady(ChorvaneOverview.createFrom({ status: { enabled, ready } }))).toBe(
      expected,
    );
  });

  it('is not ready before the overview arrived', () => {
    expect(isVoiceReady(null)).toBe(false);
  });
});

describe('voiceErrorText', () => {
  it('shows the text after the step prefix, or the fallback when nothing is left', () => {
    expect(
      voiceErrorText(new Error('chorvane join: VOICE_CHANNEL_FULL: Der Kanal ist voll.')),
    ).toBe('VOICE_CHANNEL_FULL: Der Kanal ist voll.');
    expect(voiceErrorText(new Error('chorvane join: '))).toBe('Chorvane-Aktion fehlgeschlagen.');
  });
});
